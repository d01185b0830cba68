// The makers' site: the update check of both programs (one GET, the version and the change list
// read from the page) and the opening of web addresses. Plain values only: the icons that show
// what the check found are made in toolkit/ui/update_check.hpp.
#pragma once

#include <cstddef>
#include <functional>
#include <future>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace toolkit {

// Whether the update check writes the change list it found to the console after its key line.
enum class ChangesLine { left_out, written };

// The web addresses of the programs and the wait of the update check: the one place
// where they are set. Tests point them at a server on 127.0.0.1.
struct WebSettings {
  std::string site_url = "https://tavreks.ru/";                     // makers' page: update check, logo click
  std::string download_url = "https://tavreks.ru/#Download";        // new-version icon click
  std::string pdf_reader_url = "https://get.adobe.com/ru/reader/";  // PDF-reader icon click
  long timeout_ms = 3000;                                           // connection and whole answer together
  std::size_t max_page_bytes = 1 << 20;                             // a longer answer counts as a failed check
};

// First variant: version, change list and video address; second: without the video address.
enum class SiteCheck { with_video, without_video };

struct UpdateInfo {
  std::optional<std::string> actual_version_tavreks;
  std::optional<std::string> tavrek_changes;
  std::optional<std::string> video_URL;
  bool new_version = false;  // the page names a newer version than the running one
};

// One GET of web.site_url and the check of its text, with the console lines of the check;
// on_new_version (may throw: the check then fails) runs where the icon is due. Never
// throws; on a failure the values found before it are kept.
UpdateInfo check_site(const WebSettings& web, const std::string& version, SiteCheck variant, ChangesLine changes,
                      std::ostream& console, const std::function<void(const UpdateInfo&)>& on_new_version = {});
// One GET of web.site_url within its time-out: the answer, or nullopt when it could not be read.
std::optional<std::string> fetch_site_page(const WebSettings& web);
// check_site on a page fetched before (nullopt: the fetch failed), so that two checks of one
// start-up cost one request.
UpdateInfo check_site_page(const std::optional<std::string>& page, const std::string& version, SiteCheck variant,
                           ChangesLine changes, std::ostream& console,
                           const std::function<void(const UpdateInfo&)>& on_new_version = {});
// fetch_site_page on a worker thread of its own from construction on, so that the network wait
// overlaps the start-up steps made meanwhile; take() waits for the answer (once). The
// destruction waits for the fetch, which its time-out bounds.
class SitePageFetch {
 public:
  explicit SitePageFetch(const WebSettings& web);
  ~SitePageFetch();
  SitePageFetch(const SitePageFetch&) = delete;
  SitePageFetch& operator=(const SitePageFetch&) = delete;
  std::optional<std::string> take();

 private:
  std::future<std::optional<std::string>> page_;
};
// Hint text of the new-version icon.
std::string new_version_hint(const std::string& actual_version_tavreks, const std::string& tavrek_changes);
// True for an address that may be opened from the page: http:// or https://, a host, no
// blanks or control characters.
bool is_web_address(std::string_view text);
// Opens an http(s) address or a folder/file (stored form, "pdf\") with the default handler;
// false when the opener refused it.
bool go_website(const std::string& url);

}  // namespace toolkit
