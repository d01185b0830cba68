// Included first by every header of the window side (toolkit/tk/, toolkit/ui/): toolkit_core is
// compiled with TOOLKIT_CORE and the programs' cores with IMPRINTA_CORE / CIFRON_CORE, so a core
// source that reaches the window side stops its build.
#pragma once

#ifdef TOOLKIT_CORE
#error "toolkit_core builds without Tk: the window side lives in toolkit/tk/ and toolkit/ui/"
#endif
#if defined(IMPRINTA_CORE) || defined(CIFRON_CORE)
#error \
    "a program's core builds without Tk: the toolkit's window side (toolkit/tk/, toolkit/ui/) is for its window library"
#endif
