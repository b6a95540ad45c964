// Desktop Map: shows the record's position in the desktop's map program through a "geo:" link,
// or on OpenStreetMap in the browser when the desktop has no program for "geo:" links.
#define QBEX_PLUGIN
#include <qbex.h>

#include "CPluginUi.h"
#include "DesktopOpen.h"
#include "PositionLinks.h"

namespace {

// Mapping works on the record on display, so it needs a queued record.
const uint8_t kRoles[] = {QBEX_ROLE_MAPPING};

const QString kTitle = QStringLiteral("Desktop Map");

} // namespace

extern "C" {

const QBEX_INFO QBEX_Info = {QBEX_VERSION, u"Desktop Map", 0, 0, int32_t(sizeof kRoles), kRoles};

const QBEX_VERSIONINFO QBEX_VersionInfo = {"1, 0, 0, 0", ""};

int32_t QBEX_Invoke(QBEX_INVOKE* invoke) {
    if (!invoke || invoke->role != QBEX_ROLE_MAPPING || !invoke->get_record) {
        return 0;
    }
    CPluginUi ui(kTitle, invoke->app_folder ? QString::fromUtf16(invoke->app_folder) : QString());
    QBEX_RECORD record{};
    record.version = 1;
    const bool got = invoke->get_record(&record) != 0;
    const double lat = record.lat;
    const double lon = record.lon;
    qbex_record_free_strings(&record);
    if (!got || !qbposition::HasPosition(lat, lon)) {
        ui.Report(QStringLiteral("The record has no coordinates to show."), true);
        return 0;
    }
    // Only the coordinates go into the address: nothing of the record's text reaches the
    // desktop's programs.
    const QString address = qbdesktop::HasSchemeHandler(QStringLiteral("geo"))
                                ? qbposition::GeoUri(lat, lon)
                                : qbposition::OpenStreetMapUrl(lat, lon);
    QString error;
    if (!qbdesktop::Open(address, error)) {
        ui.Report(error, true);
        return 0;
    }
    return 1;
}
}
