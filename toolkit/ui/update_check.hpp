// The update check at start-up: its findings stored in Shared and the new-version icon.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/tk/dialogs.hpp"
#include "toolkit/tk/tk.hpp"
#include "toolkit/tk/window_only.hpp"
#include "toolkit/ui/shared.hpp"
#include "toolkit/web.hpp"

namespace toolkit {

// The update check at start-up: check_site, the found values stored in `shared`, and the
// new-version icon (canvas "icon_new_version" in frame_icons, row 14) when a newer version
// is named, replacing an earlier one.
void read_info_with_site(Shared& shared, const tk::Widget& frame_icons, const std::string& version,
                         SiteCheck variant = SiteCheck::with_video);
// The same on a page fetched before (fetch_site_page).
void read_info_with_site(Shared& shared, const tk::Widget& frame_icons, const std::string& version, SiteCheck variant,
                         const std::optional<std::string>& page);

}  // namespace toolkit
