// The handlers of the other Imprinta subsystems that the main window binds or calls at
// start-up, each declared in the header of its own folder.
#pragma once

#include "imprinta/page_template/page_template.hpp"
#include "imprinta/production/production.hpp"
#include "imprinta/settings/settings.hpp"
#include "imprinta/state.hpp"
#include "imprinta/text_rows/text_rows.hpp"
