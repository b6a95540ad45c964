// Search Nearby: the link "Search nearby" on the page of every record with coordinates. It opens
// the record's own web page when the record has one, otherwise the geocaching site's search for
// caches around the record's position.
#define QBEX_PLUGIN
#include <qbex.h>

#include "CPluginUi.h"
#include "CRecordMapper.h"
#include "DesktopOpen.h"
#include "PositionLinks.h"

namespace {

const uint8_t kRoles[] = {QBEX_ROLE_HYPERLINK};

const QString kTitle = QStringLiteral("Search Nearby");

} // namespace

extern "C" {

// The name, then the caption of the link on the record page.
const QBEX_INFO QBEX_Info = {
    QBEX_VERSION, u"Search Nearby\0Search nearby", 0, 0, int32_t(sizeof kRoles), kRoles};

const QBEX_VERSIONINFO QBEX_VersionInfo = {"1, 0, 0, 0", ""};

int32_t QBEX_ShowHyperlink(const QBEX_RECORD* record) {
    return record && qbposition::HasPosition(record->lat, record->lon) ? 1 : 0;
}

int32_t QBEX_Invoke(QBEX_INVOKE* invoke) {
    if (!invoke || invoke->role != QBEX_ROLE_HYPERLINK || !invoke->get_record) {
        return 0;
    }
    CPluginUi ui(kTitle, invoke->app_folder ? QString::fromUtf16(invoke->app_folder) : QString());
    QBEX_RECORD record{};
    record.version = 1;
    const bool got = invoke->get_record(&record) != 0;
    const double lat = record.lat;
    const double lon = record.lon;
    const QString url = CRecordMapper::Get(record.url).trimmed();
    qbex_record_free_strings(&record);
    if (!got || !qbposition::HasPosition(lat, lon)) {
        ui.Report(QStringLiteral("The record has no coordinates to search around."), true);
        return 0;
    }
    // A record link that is not a web address (a file, a program) is never handed on.
    const QString address =
        qbposition::IsWebAddress(url) ? url : qbposition::NearbySearchUrl(lat, lon);
    QString error;
    if (!qbdesktop::Open(address, error)) {
        ui.Report(error, true);
        return 0;
    }
    return 1;
}
}
