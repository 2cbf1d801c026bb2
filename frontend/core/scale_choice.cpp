#include "frontend/core/scale_choice.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace {
// The widest scene that still counts as a preview, and the smallest full scene.
constexpr int kPreviewWidth = 320;
constexpr int kMinSceneWidth = 320;
constexpr int kMinSceneHeight = 200;
// Screens this large (either way round) are dense enough for double-size people.
constexpr int kDenseLongSide = 3200;
constexpr int kDenseShortSide = 1800;

// GDK_SCALE as a whole factor; 0 when it is not a positive integer.
int ParseGdkScale(const char* text) {
    if (!text || !*text) return 0;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0' || v < 1) return 0;
    return static_cast<int>(std::min<long>(v, kMaxScale));
}

// The factor a monitor's own density asks for. Physical sizes come from the monitor and
// are sometimes nonsense (a television claiming 16 x 9 mm): densities outside what
// monitors have are ignored, and the factor never goes above 4 on density alone.
int MonitorDpiScale(double dpi) {
    constexpr double kMinDpi = 50, kMaxDpi = 600;
    if (!std::isfinite(dpi) || dpi < kMinDpi || dpi > kMaxDpi) return 1;
    return static_cast<int>(std::clamp(std::round(dpi / 96.0), 1.0, 4.0));
}

int DesktopScale(const ScaleQuestion& q) {
    if (const int gdk = ParseGdkScale(q.gdkScale)) return gdk;
    if (q.xftDpi > 0 && std::isfinite(q.xftDpi)) {
        const double factor = std::round(q.xftDpi / 96.0);
        return static_cast<int>(std::clamp(factor, 1.0, static_cast<double>(kMaxScale)));
    }
    const int longSide = std::max(q.screenWidth, q.screenHeight);
    const int shortSide = std::min(q.screenWidth, q.screenHeight);
    const int bySize = longSide >= kDenseLongSide && shortSide >= kDenseShortSide ? 2 : 1;
    return std::max(bySize, MonitorDpiScale(q.monitorDpi));
}
}  // namespace

int LogicalLength(int windowLength, int scale) { return std::max(1, windowLength / std::max(1, scale)); }

int ChooseScale(const ScaleQuestion& q) {
    const int w = std::max(1, q.windowWidth), h = std::max(1, q.windowHeight);
    const int requested = std::clamp(q.requested, 0, kMaxScale);
    if (q.preview) {
        const int fit = (w + kPreviewWidth - 1) / kPreviewWidth;
        return std::max({1, fit, requested});
    }
    int scale = requested > 0 ? requested : DesktopScale(q);
    while (scale > 1 && (w / scale < kMinSceneWidth || h / scale < kMinSceneHeight)) --scale;
    return scale;
}
