// The kinds of ad the two house networks serve, and their names as the data file, the log and
// the test driver spell them.
#pragma once

#include <string_view>

namespace sdk {

enum class AdFormat { Interstitial, Rewarded, Banner, Mrec, AppOpen };

std::string_view AdFormatName(AdFormat format);
// "interstitial", "rewarded", "banner", "mrec", "appOpen"; false for anything else.
bool ParseAdFormat(std::string_view text, AdFormat& out);
// Interstitial, rewarded and app-open ads cover the screen; banners and MRECs sit in the layout.
bool IsFullScreen(AdFormat format);

}  // namespace sdk
