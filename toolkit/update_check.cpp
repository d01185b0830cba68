// The update check against the makers' web page, the new-version icon and the opening of
// web addresses and folders.
#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <stdexcept>

#include "toolkit/platform/opener.hpp"
#include "toolkit/text/pytext.hpp"
#include "toolkit/web.hpp"

namespace toolkit {

namespace {

// Markers are matched byte for byte, so a change of case or spacing on the page hides the value.
constexpr std::string_view kVersionStart = "<!-- LAST_VERSION_TAVREKS -->";
constexpr std::string_view kVersionEnd = "<!-- END_LAST_VERSION_TAVREKS -->";
constexpr std::string_view kChangesStart = "<!-- TAVREK_CHANGES -->";
constexpr std::string_view kChangesEnd = "<!-- END_TAVREK_CHANGES -->";
constexpr std::string_view kVideoStart = "<!-- OFFICIAL_VIDEO >";
constexpr std::string_view kVideoEnd = "<!-- OFFICIAL_VIDEO -->";

// Thrown by the helpers below to abandon a check. Both catchers take it as a plain std::exception,
// so its text never reaches the console.
struct CheckFailed : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Body {
  std::string text;
  std::size_t limit = 0;
};

// libcurl's write callback, called once per received piece. Returning fewer bytes than were given
// makes curl_easy_perform fail, so a page over the limit is dropped whole, not cut: with a limit
// of 1000 and 900 bytes held, a piece of 200 is refused, one of 100 still fits.
std::size_t collect(char* data, std::size_t size, std::size_t count, void* user) {
  auto* body = static_cast<Body*>(user);
  const std::size_t bytes = size * count;
  if (body->text.size() + bytes > body->limit) return 0;  // aborts the transfer
  body->text.append(data, bytes);
  return bytes;
}

// One plain GET; the status is not looked at, an error page is read like any page.
std::string fetch(const WebSettings& web) {
  static std::once_flag initialised;
  // Fetches can run on SitePageFetch's worker threads, so the global set-up is guarded to happen
  // once, before the first handle is made.
  std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
  if (!curl) throw CheckFailed("curl_easy_init");
  Body body;
  body.limit = web.max_page_bytes;
  CURL* handle = curl.get();
  curl_easy_setopt(handle, CURLOPT_URL, web.site_url.c_str());
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects are followed, so the scheme limit has to hold for their targets as well as for the
  // first address.
  curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 10L);
  // Keeps libcurl from using signals for its timeouts, which a fetch outside the main thread
  // needs.
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, web.timeout_ms);
  // Bounds the whole transfer, connecting included, so the two limits do not add up.
  curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, web.timeout_ms);
  curl_easy_setopt(handle, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, collect);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &body);
  const CURLcode code = curl_easy_perform(handle);
  if (code != CURLE_OK) throw CheckFailed(curl_easy_strerror(code));
  return body.text;
}

// Strict UTF-8, as Python's decoder reads it: no overlong forms, no surrogates, nothing
// above U+10FFFF.
bool is_utf8(std::string_view text) {
  // The lead byte gives the length and the first bits of the code point, and each continuation
  // byte adds six more: E2 82 AC goes 0x2, 0x82, 0x20AC. C0 and C1 could only begin overlong
  // forms, so two-byte sequences need no range check later.
  for (std::size_t i = 0; i < text.size();) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = b(i);
    std::size_t length = 0;
    char32_t code = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      length = 2;
      code = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3;
      code = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4;
      code = c & 0x07;
    } else {
      return false;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes would be read.
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((b(i + k) & 0xC0) != 0x80) return false;
      code = (code << 6) | (b(i + k) & 0x3F);
    }
    // Judged on the assembled code point: E0 80 80 gives 0 and is overlong, ED A0 80 gives the
    // surrogate 0xD800, F4 90 80 80 gives 0x110000.
    if ((length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
        (length == 4 && (code < 0x10000 || code > 0x10FFFF))) {
      return false;
    }
    i += length;
  }
  return true;
}

void remove_all(std::string& text, std::string_view tag) {
  // The search resumes at the same position because the following text has moved there; stepping
  // past it would miss the second of two adjacent tags.
  for (std::size_t pos = text.find(tag); pos != std::string::npos; pos = text.find(tag, pos)) {
    text.erase(pos, tag.size());
  }
}

// The text before the first end marker (all of it without one), then after the first
// start marker up to the next start marker; a missing start marker fails the check.
std::string value_between(const std::string& text, std::string_view start, std::string_view end) {
  // With S as start and E as end, "aSbScEd" is first cut to "aSbSc" and then yields "b". The value
  // is not trimmed.
  const std::string head = text.substr(0, text.find(end));
  const std::size_t at = head.find(start);
  if (at == std::string::npos) throw CheckFailed("start marker after end marker");
  const std::size_t from = at + start.size();
  const std::size_t next = head.find(start, from);
  return head.substr(from, next == std::string::npos ? std::string::npos : next - from);
}

// Versions compare as single numbers, not part by part, so 2.5 ranks above 2.10.
double version_number(const std::string& text) {
  const auto value = text::parse_float(text);
  if (!value) throw CheckFailed("version is not a number");
  return *value;
}

bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

}  // namespace

// Only the text is lowercased for the comparison, so the prefixes must be written in lower case.
bool is_web_address(std::string_view text) {
  std::size_t scheme = 0;
  const auto starts = [&](std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
      if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
  };
  if (starts("https://")) {
    scheme = 8;
  } else if (starts("http://")) {
    scheme = 7;
  } else {
    return false;
  }
  if (text.size() == scheme || text[scheme] == '/') return false;  // no host
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    // Spaces and control characters are refused anywhere, so a line break left around the address
    // on the page rejects it.
    if (c <= 0x20 || c == 0x7F) return false;
  }
  return true;
}

std::optional<std::string> fetch_site_page(const WebSettings& web) {
  try {
    return fetch(web);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

UpdateInfo check_site(const WebSettings& web, const std::string& version, SiteCheck variant, ChangesLine changes,
                      std::ostream& console, const std::function<void(const UpdateInfo&)>& on_new_version) {
  return check_site_page(fetch_site_page(web), version, variant, changes, console, on_new_version);
}

UpdateInfo check_site_page(const std::optional<std::string>& page, const std::string& version, SiteCheck variant,
                           ChangesLine changes, std::ostream& console,
                           const std::function<void(const UpdateInfo&)>& on_new_version) {
  // Filled step by step and returned even after a failure: a version that is not a number is still
  // stored, but new_version stays false and the video part is skipped.
  UpdateInfo info;
  try {
    if (!page) throw CheckFailed("page not read");
    std::string text = *page;
    if (!is_utf8(text)) throw CheckFailed("page is not UTF-8");
    // Tags go before the marker search, so the extracted values are free of them. Only these exact
    // spellings are removed.
    remove_all(text, "<p>");
    remove_all(text, "</p>");
    remove_all(text, "<br>");
    if (text.empty()) {
      console << "Не удалось проверить актуальность версии программы." << std::endl;
      return info;
    }
    if (contains(text, kVersionStart)) {
      console << "Ключ LAST_VERSION_TAVREKS найден!" << std::endl;
      info.actual_version_tavreks = value_between(text, kVersionStart, kVersionEnd);
      console << *info.actual_version_tavreks << std::endl;
      // An equal version counts as current. Text that does not parse, on either side, throws and
      // ends the check.
      if (version_number(version) >= version_number(*info.actual_version_tavreks)) {
        console << "Версия актуальная" << std::endl;
      } else {
        console << "Вышла новая версия программы. Нажмите на логотип чтобы скачать новую версию." << std::endl;
        if (contains(text, kChangesStart)) {
          console << "Ключ TAVREK_CHANGES найден!" << std::endl;
          info.tavrek_changes = value_between(text, kChangesStart, kChangesEnd);
          if (changes == ChangesLine::written) console << *info.tavrek_changes << std::endl;
        }
        info.new_version = true;
        // Runs on the calling thread before the video part, so video_URL is still unset in what it
        // receives. An exception from it is caught below and ends the check.
        if (on_new_version) on_new_version(info);
      }
    } else {
      console << "Не удалось проверить актуальность версии программы. Не найден поисковый ключ." << std::endl;
    }
    if (variant == SiteCheck::with_video) {
      if (contains(text, kVideoStart)) {
        console << "Ключ OFFICIAL_VIDEO найден!" << std::endl;
        std::string address = value_between(text, kVideoStart, kVideoEnd);
        // The page is outside input: only a web address may later reach the opener.
        if (is_web_address(address)) {
          info.video_URL = std::move(address);
        } else {
          console << "Адрес Официального видеоканала не принят: допускаются только адреса http и https." << std::endl;
        }
      } else {
        console << "Не удалось узнать адрес Официального видеоканала. Не найден поисковый ключ." << std::endl;
      }
    }
  } catch (const std::exception&) {
    console << "Не удалось проверить актуальность версии программы." << std::endl;
  }
  return info;
}

std::string new_version_hint(const std::string& actual_version_tavreks, const std::string& tavrek_changes) {
  return "Найдена более новая\nверсия программы \"Цифрон и Импринтор\". \n\nСкачайте и установите новую версию "
         "программы: " +
         actual_version_tavreks + ".\n\nСписок изменений \nв новой версии:" + tavrek_changes;
}

// The settings are copied into the task, so the caller's object may go away during the fetch. The
// async policy starts the fetch at once instead of at the first take().
SitePageFetch::SitePageFetch(const WebSettings& web)
    : page_(std::async(std::launch::async, [web] { return fetch_site_page(web); })) {}

SitePageFetch::~SitePageFetch() {
  // A page never taken is still waited for, so destruction can last as long as the fetch.
  if (page_.valid()) page_.wait();
}

// Blocks until the fetch ends. get() empties the future, so a second call returns nullopt, which
// check_site_page treats as a page not read.
std::optional<std::string> SitePageFetch::take() { return page_.valid() ? page_.get() : std::nullopt; }

bool go_website(const std::string& url) { return platform::opener().open(url); }

}  // namespace toolkit
