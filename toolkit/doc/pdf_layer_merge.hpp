// Inside toolkit/doc: the template merge of a large page file without holding its pages.
#pragma once

#include <qpdf/QPDFObjectHandle.hh>
#include <string>

namespace toolkit {
class PrintProgress;
}

namespace doc::detail {

// A number for a content stream or a box: plain decimal, at most six places, no exponent,
// no trailing zeros.
std::string pdf_number(double value);

// The merge of merge_under_template for a page file of the plain form the PDF writer gives:
// classic cross-reference tables (an incremental update may follow), no object streams, no
// encryption, the inheritable page attributes on the pages themselves. Every object of the
// file is copied as it stands, apart from the page dictionaries (sheet media box, the
// template drawn first, the page's own content clipped to its crop box) and their
// resources (the template's name added); the template `form` (an object of another qpdf
// document) and its objects are appended once. Memory grows with the number of objects
// (a few dozen bytes each), not with their content.
//
// Returns false, having written nothing, when the file is not of that form: the caller then
// merges it the general way. Throws PdfError when the result cannot be written. A print's
// `progress` is ticked for every object checked, every page and every object written (toolkit::PrintStopped leaves
// no file).
bool merge_plain_layer(const std::string& pages_pdf, QPDFObjectHandle form, const std::string& form_version,
                       double sheet_width_pt, double sheet_height_pt, double tx, double ty, const std::string& out,
                       toolkit::PrintProgress* progress = nullptr);

}  // namespace doc::detail
