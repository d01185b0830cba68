// Page, template and font dialog rules: sheet sizes and orientation, settings section 2 and
// the font_record edits.
#include "imprinta/page_template/page_template.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace pt = imprinta::page_template;
using nlohmann::json;

namespace {

using O = pt::Orientation;

// ---------------------------------------------------------------- sheet sizes and orientation

TEST(SheetSize, Presets) {
  // A sheet is width first, then height, in millimetres, so landscape is the portrait pair turned
  // round: 210 x 297 becomes 297 x 210.
  EXPECT_EQ(pt::preset_sheet("А4", O::portrait), (pt::SheetMm{210, 297}));
  EXPECT_EQ(pt::preset_sheet("А4", O::landscape), (pt::SheetMm{297, 210}));
  EXPECT_EQ(pt::preset_sheet("А3", O::portrait), (pt::SheetMm{297, 420}));
  EXPECT_EQ(pt::preset_sheet("А3", O::landscape), (pt::SheetMm{420, 297}));
  // The custom size has no fixed sheet, so it gives nullopt just as an unknown word does.
  EXPECT_EQ(pt::preset_sheet("Свой размер", O::portrait), std::nullopt);
  EXPECT_EQ(pt::preset_sheet("A4", O::portrait), std::nullopt) << "the А of the size words is Cyrillic";
  EXPECT_EQ(pt::kSizeA4, "\u04104");
  EXPECT_EQ(pt::kSizeA3, "\u04103");
}

// The words and the indexes are two codings of the same orientation. A word must survive the trip
// to the enum and back, and portrait must stay index 0.
TEST(SheetSize, WordsAndIndexes) {
  EXPECT_EQ(pt::orientation_from_word("Портретная"), O::portrait);
  EXPECT_EQ(pt::orientation_from_word("Альбомная"), O::landscape);
  EXPECT_EQ(pt::orientation_word(O::landscape), "Альбомная");
  EXPECT_EQ(pt::orientation_word(O::portrait), "Портретная");
  EXPECT_EQ(pt::orientation_index(O::portrait), 0);
  EXPECT_EQ(pt::orientation_index(O::landscape), 1);
  EXPECT_EQ(pt::preview_title("Свой размер"), "Превью листа (Свой размер)");
}

TEST(SheetSize, ReadingTheEntries) {
  EXPECT_EQ(pt::read_sheet("210", "297"), (pt::SheetMm{210, 297}));
  // A leading zero is dropped and the number is still decimal: "0210" is 210.
  EXPECT_EQ(pt::read_sheet("0210", "297"), (pt::SheetMm{210, 297}));
  // An entry has to be digits from end to end and above zero. "21a" is not cut down to 21, nor
  // "2.5" to 2, and one bad entry voids the pair, so a half-read sheet is never returned.
  for (const auto& [w, h] : std::vector<std::pair<std::string, std::string>>{
           {"", "297"}, {"210", ""}, {"0", "297"}, {"210", "0"}, {"21a", "297"}, {"2.5", "297"}, {"-5", "297"}})
    EXPECT_EQ(pt::read_sheet(w, h), std::nullopt) << "'" << w << "' x '" << h << "'";
}

TEST(SheetSize, PickingASize) {
  // A pick carries two instructions for the dialog: whether the width and height entries accept
  // typing, and which numbers to put into them. A preset locks the entries and supplies both
  // numbers.
  const pt::SizePick a4 = pt::size_pick("А4", O::portrait);
  EXPECT_FALSE(a4.entries_enabled);
  EXPECT_EQ(a4.write_sheet, (pt::SheetMm{210, 297}));
  const pt::SizePick a3 = pt::size_pick("А3", O::landscape);
  EXPECT_FALSE(a3.entries_enabled);
  EXPECT_EQ(a3.write_sheet, (pt::SheetMm{420, 297}));
  const pt::SizePick custom = pt::size_pick("Свой размер", O::landscape);
  EXPECT_TRUE(custom.entries_enabled);
  EXPECT_EQ(custom.write_sheet, std::nullopt) << "the typed numbers stay";
}

TEST(SheetSize, PickingAnOrientationSwapsOnlyContradictingNumbers) {
  struct Case {
    std::string size;
    O picked;
    std::string w;
    std::string h;
    // nullopt means the entries are not to be rewritten.
    std::optional<pt::SheetMm> written;
    bool enabled;
  };
  // The numbers are written only when they disagree with the picked orientation. Custom 300 x 200
  // with portrait is wider than high, so it becomes 200 x 300, while 1000 x 297 with landscape
  // already fits. That row also needs a comparison by value, since as text "1000" sorts before
  // "297". The entries stay enabled for the custom size and locked for a preset, whether or not
  // anything is written.
  const std::vector<Case> cases = {
      {"Свой размер", O::portrait, "300", "200", pt::SheetMm{200, 300}, true},
      {"Свой размер", O::landscape, "200", "300", pt::SheetMm{300, 200}, true},
      {"Свой размер", O::landscape, "1000", "297", std::nullopt, true},  // already agrees
      {"Свой размер", O::landscape, "250", "250", std::nullopt, true},   // equal numbers never swap
      {"Свой размер", O::portrait, "250", "250", std::nullopt, true},
      {"Свой размер", O::portrait, "", "297", std::nullopt, true},  // unreadable: left alone
      {"Свой размер", O::landscape, "0", "297", std::nullopt, true},
      {"А4", O::landscape, "210", "297", pt::SheetMm{297, 210}, false},
      {"А4", O::portrait, "297", "210", pt::SheetMm{210, 297}, false},
      {"А4", O::portrait, "210", "297", std::nullopt, false},  // the same choice again
      {"А3", O::landscape, "297", "420", pt::SheetMm{420, 297}, false},
      {"А3", O::portrait, "420", "297", pt::SheetMm{297, 420}, false},
  };
  for (const Case& c : cases) {
    const pt::OrientationPick pick = pt::orientation_pick(c.size, c.picked, c.w, c.h);
    EXPECT_EQ(pick.write_sheet, c.written)
        << c.size << " " << pt::orientation_word(c.picked) << " " << c.w << "x" << c.h;
    EXPECT_EQ(pick.entries_enabled, c.enabled) << c.size;
  }
}

// Here the orientation follows from the typed numbers, the reverse of orientation_pick. nullopt
// means there is no orientation to set: the size is a preset, or an entry cannot be read.
TEST(SheetSize, OrientationCheckBeforeThePreview) {
  struct Case {
    std::string size;
    std::string w;
    std::string h;
    std::optional<O> orientation;
  };
  // Wider than high gives landscape, anything else portrait, so the square 250 x 250 is portrait.
  // The entries are compared as numbers: 99 x 100 is portrait although "99" sorts after "100" as
  // text. А4 with 1000 x 297 gives nullopt because the typed numbers do not count for a preset.
  const std::vector<Case> cases = {
      {"Свой размер", "1000", "297", O::landscape}, {"Свой размер", "99", "100", O::portrait},
      {"Свой размер", "250", "250", O::portrait},   {"Свой размер", "210", "297", O::portrait},
      {"А4", "1000", "297", std::nullopt},          {"А3", "420", "297", std::nullopt},
      {"Свой размер", "", "297", std::nullopt},     {"Свой размер", "0", "297", std::nullopt},
      {"Свой размер", "297", "", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(pt::checked_orientation(c.size, c.w, c.h), c.orientation) << c.size << " " << c.w << "x" << c.h;
}

// ---------------------------------------------------------------- template state

json settings_document() {
  // Sections are found by position, so the order of these pushes matters: section 2 must land at
  // index 2.
  json doc = json::array();
  doc.push_back(json::array({"Версия", "1.7"}));
  doc.push_back(json::array({"Настройки 1-го раздела", "А4", "Портретная", "210", "297"}));
  // After the title come the print flag, the template's full path, its folder, its file name, and
  // the width and height. The flag starts at 1 so that a change to it by the template functions
  // shows up.
  doc.push_back(json::array({"Настройки 2-го раздела", 1, "НЕ ВЫБРАН", "НЕ ВЫБРАН", "НЕ ВЫБРАН", 0, 0}));
  doc.push_back(json::array({"Настройки 3-го раздела"}));
  return doc;
}

TEST(TemplateState, ChoiceSplitsThePathAtItsLastSeparator) {
  // The folder loses its trailing separator, and the full path is kept as given.
  const pt::TemplateState unix_path = pt::chosen_template("/home/print/samples/diploma.pdf", 210, 297);
  EXPECT_EQ(unix_path.filename_maket, "/home/print/samples/diploma.pdf");
  EXPECT_EQ(unix_path.filename_maket_path, "/home/print/samples");
  EXPECT_EQ(unix_path.filename_maket_cut, "diploma.pdf");
  EXPECT_EQ(unix_path.maketXmm, 210);
  EXPECT_EQ(unix_path.maketYmm, 297);
  // A backslash also separates, whatever system the test runs on. Each doubled backslash in the
  // literal is a single one in the path.
  const pt::TemplateState backslashes = pt::chosen_template("C:\\Макеты\\грамота.pdf", 297, 210);
  EXPECT_EQ(backslashes.filename_maket_path, "C:\\Макеты");
  EXPECT_EQ(backslashes.filename_maket_cut, "грамота.pdf");
  EXPECT_EQ(pt::template_label(backslashes), "Выбран макет: грамота.pdf");
  EXPECT_EQ(pt::template_label(pt::no_template()), "Макет: НЕ ВЫБРАН");
  EXPECT_EQ(pt::no_template(), (pt::TemplateState{"НЕ ВЫБРАН", "НЕ ВЫБРАН", "НЕ ВЫБРАН", 0, 0}));
}

TEST(TemplateState, ChoiceAndRemovalPatchSectionTwo) {
  // Each step works on the document returned by the one before, and `before` stays at hand as the
  // reference for the untouched sections.
  const json before = settings_document();
  const json chosen = pt::with_template_chosen(before, pt::chosen_template("/srv/a/A.pdf", 210, 297));
  EXPECT_EQ(chosen[2], json::array({"Настройки 2-го раздела", 1, "/srv/a/A.pdf", "/srv/a", "A.pdf", 210, 297}))
      << "the print flag stays as the document holds it";
  // Choosing again replaces the five template items in place; nothing is appended to the section.
  const json switched = pt::with_template_chosen(chosen, pt::chosen_template("/srv/b/B.pdf", 420, 297));
  EXPECT_EQ(switched[2], json::array({"Настройки 2-го раздела", 1, "/srv/b/B.pdf", "/srv/b", "B.pdf", 420, 297}));
  // Removal, unlike a choice, also clears the print flag from 1 to 0, so the option cannot stay on
  // with no template behind it.
  const json removed = pt::with_template_removed(switched);
  EXPECT_EQ(removed[2], json::array({"Настройки 2-го раздела", 0, "НЕ ВЫБРАН", "НЕ ВЫБРАН", "НЕ ВЫБРАН", 0, 0}));
  // Index 2 is left out because it is the section being patched.
  for (const std::size_t section : {0u, 1u, 3u}) EXPECT_EQ(removed[section], before[section]) << section;
  // The comparison above cannot tell 0 from 0.0, because nlohmann::json compares numbers by value
  // across integer and float. The type is therefore checked on its own, as 0.0 would be written
  // differently to the file.
  EXPECT_TRUE(removed[2][5].is_number_integer());
  EXPECT_TRUE(removed[2][1].is_number_integer());
}

TEST(TemplateState, ShortOrMissingSectionTwo) {
  json doc = settings_document();
  // A section of two items is lengthened to the full seven, and the flag it already holds is kept.
  doc[2] = json::array({"Настройки 2-го раздела", 0});
  const json chosen = pt::with_template_chosen(doc, pt::chosen_template("/a/b.pdf", 1, 2));
  EXPECT_EQ(chosen[2], json::array({"Настройки 2-го раздела", 0, "/a/b.pdf", "/a", "b.pdf", 1, 2}));
  // Two sections leave no index 2 to patch, and an object has no positions at all. Both are
  // reported by an exception, and no section is made up.
  EXPECT_THROW(pt::with_template_removed(json::array({json::array(), json::array()})), std::invalid_argument);
  EXPECT_THROW(pt::with_template_chosen(json::object(), pt::no_template()), std::invalid_argument);
}

// The advice of a refused template follows its cause; only a locked file asks for one without
// a password, and a picture that could not be written says nothing about the template.
TEST(TemplateState, FailureAdviceMatchesTheCause) {
  using F = doc::RasterFailure;
  // Named once because it is used twice: as the advice for a locked file, and as text that must be
  // absent for every other cause.
  const std::string password = "Выберите файл PDF, который открывается без пароля.";
  struct Case {
    F failure;
    std::string advice;  // "" for none
  };
  const Case cases[] = {
      {F::file, "Выберите другой файл макета."},
      {F::not_pdf, "Выберите исправный файл PDF."},
      {F::locked, password},
      {F::no_page, "Выберите файл PDF, в котором есть хотя бы одна страница."},
      {F::page_size, "Выберите макет другого размера."},
      {F::picture, ""},
      {F::write, ""},
  };
  // The cause must not contain "Выберите", or the search for that word below would find it in
  // messages that carry no advice.
  const std::string cause = "Файл «/srv/макет.pdf»: причина.";
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.failure));
    const std::string message = pt::template_failure_message(c.failure, cause);
    EXPECT_NE(message.find(cause), std::string::npos) << message;
    if (c.advice.empty()) {
      // Each advice in the table begins with this word, so its absence shows that none was given.
      EXPECT_EQ(message.find("Выберите"), std::string::npos) << message;
    } else {
      // The advice has to close the message, after the cause.
      EXPECT_EQ(message.substr(message.size() - c.advice.size()), c.advice) << message;
    }
    // Comparing two booleans checks both directions: the password advice is there for a locked
    // file and missing for the others.
    EXPECT_EQ(message.find(password) != std::string::npos, c.failure == F::locked) << message;
  }
}

// ---------------------------------------------------------------- font dialog

TEST(FontDialog, OnlyARegularFileIsAFontFile) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("font_file_problem_" + std::to_string(::getpid()));
  // A directory with a font's extension shows that the name alone does not decide. The call also
  // makes the parent folder, which the file on the next line needs.
  std::filesystem::create_directories(folder / "folder.ttf");
  // The temporary stream closes at the end of the statement, so the file is complete before it is
  // checked. Its content is no real font and is still accepted: the check does not look inside.
  std::ofstream(folder / "font.ttf") << "a font";
  EXPECT_EQ(pt::font_file_problem("Шрифт", (folder / "font.ttf").string()), "");
  const std::string in_folder = pt::font_file_problem("Шрифт", (folder / "folder.ttf").string());
  EXPECT_NE(in_folder.find("Шрифт"), std::string::npos) << in_folder;
  EXPECT_NE(in_folder.find("folder.ttf"), std::string::npos) << in_folder;
  EXPECT_NE(in_folder.find("папка"), std::string::npos) << in_folder;
  EXPECT_NE(pt::font_file_problem("Шрифт", (folder / "missing.ttf").string()).find("не найден"), std::string::npos);
  std::filesystem::remove_all(folder);
}

TEST(FontDialog, AutomaticLineHeight) {
  struct Case {
    std::string height;
    std::optional<std::string> line_height;
  };
  // The values fit height / 2.2 with the fraction cut off: 16 / 2.2 = 7.27 gives 7. As a double
  // 2.2 lies slightly above 2.2, so 33 / 2.2 comes out just under 15 and gives 14, while 22 / 2.2
  // rounds to exactly 10. The 22-digit height is beyond 64-bit integers, so the result must not
  // pass through one. Four hundred nines exceed the range of a double and give no value.
  const std::vector<Case> cases = {
      {"16", "7"},
      {"22", "10"},
      {"1", "0"},
      {"0", "0"},
      {"007", "3"},
      // Divided in double precision: one less than the exact quotient.
      {"33", "14"},
      {"55", "24"},
      {"66", "29"},
      {"99", "44"},
      {"110", "49"},
      {"1000000000000000000000", "454545454545454497792"},
      // The line-height field keeps its text.
      {"", std::nullopt},
      {"abc", std::nullopt},
      {std::string(400, '9'), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(pt::auto_line_height(c.height), c.line_height) << "'" << c.height << "'";
}

TEST(FontDialog, ButtonText) {
  EXPECT_EQ(pt::font_button_text(pt::default_font_record()), "16, Arial");
  json record = pt::default_font_record();
  // The height in item 1 may be a string or a number. An integer shows without a fraction, a float
  // keeps its ".0", and a string shows as it stands, leading zero included.
  record[1] = 16;
  EXPECT_EQ(pt::font_button_text(record), "16, Arial");
  record[1] = 16.0;
  EXPECT_EQ(pt::font_button_text(record), "16.0, Arial");
  record[0] = "Times New Roman";
  record[1] = "016";
  EXPECT_EQ(pt::font_button_text(record), "016, Times New Roman");
}

TEST(FontDialog, DefaultRecord) {
  // Both heights are strings while item 5 is a number. The colour is held twice, as text in item 2
  // and as hex in item 3, and the two must agree.
  EXPECT_EQ(pt::default_font_record(), json::array({"Arial", "16", "(0, 0, 0)", "#000000", "data\\arial.ttf", 0, "6"}));
}

TEST(FontDialog, Colours) {
  EXPECT_EQ(pt::parse_hex_color("#ff0080"), (pt::RgbColor{255, 0, 128}));
  EXPECT_EQ(pt::parse_hex_color("#FF0080"), (pt::RgbColor{255, 0, 128}));
  EXPECT_EQ(pt::parse_hex_color("#000000"), (pt::RgbColor{0, 0, 0}));
  // The last two have the right length of seven, but a sign stands where a digit belongs. A parser
  // built on strtol would take "-1" or "+f" as a number, so each character has to be checked as a
  // hex digit.
  for (const std::string bad : {"", "ff0080", "#ff008", "#ff00800", "#gg0000", "#-10000", "#+f0000"})
    EXPECT_EQ(pt::parse_hex_color(bad), std::nullopt) << bad;
  EXPECT_EQ(pt::rgb_text({255, 0, 128}), "(255, 0, 128)");
  // Hex is written in lower case with two digits per channel, so 0 becomes "00".
  EXPECT_EQ(pt::hex_text({255, 0, 128}), "#ff0080");
}

TEST(FontDialog, EditsReplaceSingleItems) {
  json record = pt::default_font_record();
  // Differs from the default 0, so an edit that rebuilt the record from the defaults would be
  // noticed.
  record[5] = 1;

  // The name and the file path, items 0 and 4, change together.
  const json font = pt::record_with_font(record, "Liberation Serif", "/usr/share/fonts/LiberationSerif.ttf");
  EXPECT_EQ(font, json::array({"Liberation Serif", "16", "(0, 0, 0)", "#000000", "/usr/share/fonts/LiberationSerif.ttf",
                               1, "6"}));

  // Both forms of the colour change in one edit. 12 is 0c in hex, which also checks the padding,
  // 34 is 22 and 255 is ff.
  const json colour = pt::record_with_color(font, {12, 34, 255});
  EXPECT_EQ(colour, json::array({"Liberation Serif", "16", "(12, 34, 255)", "#0c22ff",
                                 "/usr/share/fonts/LiberationSerif.ttf", 1, "6"}));

  struct Case {
    std::string height;
    std::string line_height;
    std::string item1;
    std::string item6;
  };
  // Each field is judged on its own: with "" and "10" the height keeps its old "16" while the line
  // height becomes "10".
  const std::vector<Case> cases = {
      {"22", "10", "22", "10"}, {"007", "3", "007", "3"},                       // stored as typed
      {"", "10", "16", "10"},   {"22", "", "22", "6"},    {"", "", "16", "6"},  // empty fields are not stored
  };
  for (const Case& c : cases) {
    const json fields = pt::record_with_fields(record, c.height, c.line_height);
    EXPECT_EQ(fields[1], c.item1) << "'" << c.height << "'";
    EXPECT_EQ(fields[6], c.item6) << "'" << c.line_height << "'";
    EXPECT_EQ(fields[0], record[0]);
    EXPECT_EQ(fields[5], 1);
  }
  // The expected record is built afresh, since a comparison with a copy of `record` taken here
  // would pass even after a change.
  EXPECT_EQ(record, ([] {
              json r = pt::default_font_record();
              r[5] = 1;
              return r;
            })())
      << "the edits leave the record they start from as it was (the copy kept for closing)";
}

TEST(FontDialog, Confirmation) {
  json current = pt::record_with_color(pt::default_font_record(), {255, 0, 0});
  // Together with the red colour this marks what confirmation must carry over from the current
  // record, as neither is passed as an argument.
  current[5] = 1;

  // The name, both heights and the path come from the arguments. The height is stored as typed, so
  // "018" keeps its zero and shows on the button too.
  const pt::FontConfirmation ok = pt::confirm_font_record(current, "Arial", "018", "8", "data\\arial.ttf");
  // Stops the test here if there is no record, because the lines below dereference it.
  ASSERT_TRUE(ok.record);
  EXPECT_TRUE(ok.error.empty());
  EXPECT_EQ(*ok.record, json::array({"Arial", "018", "(255, 0, 0)", "#ff0000", "data\\arial.ttf", 1, "8"}));
  EXPECT_EQ(pt::font_button_text(*ok.record), "018, Arial");

  const pt::FontConfirmation picked = pt::confirm_font_record(current, "DejaVu Sans", "16", "6", "/f/DejaVuSans.ttf");
  ASSERT_TRUE(picked.record);
  EXPECT_EQ((*picked.record)[0], "DejaVu Sans");
  EXPECT_EQ((*picked.record)[4], "/f/DejaVuSans.ttf");

  // Unlike record_with_fields, which skips an empty field and keeps the old item, confirmation
  // refuses the whole record if either height is empty.
  for (const auto& [height, line_height] :
       std::vector<std::pair<std::string, std::string>>{{"", "6"}, {"16", ""}, {"", ""}}) {
    const pt::FontConfirmation refused = pt::confirm_font_record(current, "Arial", height, line_height, "x.ttf");
    EXPECT_FALSE(refused.record) << "'" << height << "' '" << line_height << "'";
    EXPECT_FALSE(refused.error.empty());
  }
  // The error names the field left empty, so the user can tell which one to fill in.
  EXPECT_NE(pt::confirm_font_record(current, "Arial", "", "6", "x").error.find("высоту"), std::string::npos);
  EXPECT_NE(pt::confirm_font_record(current, "Arial", "16", "", "x").error.find("интерлиньяж"), std::string::npos);
}

}  // namespace
