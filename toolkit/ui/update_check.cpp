// The update check at start-up in the window: its findings kept in Shared, the new-version icon.
#include "toolkit/ui/update_check.hpp"

#include "toolkit/ui/icons.hpp"
#include "toolkit/ui/loading_and_hints.hpp"

namespace toolkit {

void read_info_with_site(Shared& shared, const tk::Widget& frame_icons, const std::string& version, SiteCheck variant) {
  read_info_with_site(shared, frame_icons, version, variant, fetch_site_page(shared.web));
}

void read_info_with_site(Shared& shared, const tk::Widget& frame_icons, const std::string& version, SiteCheck variant,
                         const std::optional<std::string>& page) {
  const UpdateInfo info = check_site_page(
      page, version, variant, shared.layout.update_changes_line, *shared.console, [&](const UpdateInfo& found) {
        // A second check that finds a newer version too puts its icon in the place of the first.
        if (shared.icon_new_version.canvas.exists()) shared.icon_new_version.canvas.destroy();
        shared.icon_new_version.picture.release();
        shared.icon_new_version = make_icon(frame_icons, "icon_new_version", "data\\new_version_cifron.png", 39, 60);
        shared.icon_new_version.canvas.grid({{"-row", "14"}, {"-column", "0"}, {"-padx", "7"}, {"-pady", "15 0"}});
        bind_hint(shared, shared.icon_new_version.canvas,
                  new_version_hint(found.actual_version_tavreks.value_or(""), found.tavrek_changes.value_or("")));
        const std::string download_url = shared.web.download_url;
        shared.icon_new_version.canvas.bind("<Button-1>",
                                            [download_url](const tk::Event&) { go_website(download_url); });
      });
  if (info.actual_version_tavreks) shared.actual_version_tavreks = info.actual_version_tavreks;
  if (info.tavrek_changes) shared.tavrek_changes = info.tavrek_changes;
  if (info.video_URL) shared.video_URL = info.video_URL;
}

}  // namespace toolkit
