// GPX Export: writes the records in view, or the record on display, to a GPX file with cache data.
#define QBEX_PLUGIN
#include <qbex.h>

#include "CGpxExportJob.h"
#include "CGpxSettingsDlg.h"

namespace {
// Offers the two export roles, plus configuration combined with QBEX_ROLE_NO_RECORDS.
const uint8_t kRoles[] = {QBEX_ROLE_EXPORT_RECORDS, QBEX_ROLE_EXPORT_RECORD,
                          QBEX_ROLE_CONFIGURATION | QBEX_ROLE_NO_RECORDS};
} // namespace

extern "C" {

// sizeof kRoles equals the role count because each entry is one byte.
const QBEX_INFO QBEX_Info = {QBEX_VERSION, u"GPX Export", 0, 0, int32_t(sizeof kRoles), kRoles};

const QBEX_VERSIONINFO QBEX_VersionInfo = {"1, 0, 0, 0", ""};

int32_t QBEX_Invoke(QBEX_INVOKE* invoke) {
    // Configuration is handled before the callback checks, since it needs neither get_record nor
    // reset_records. It opens the settings dialog for export.
    if (invoke && invoke->role == QBEX_ROLE_CONFIGURATION) {
        return CGpxSettingsDlg::Run(invoke->app_folder ? QString::fromUtf16(invoke->app_folder)
                                                       : QString(),
                                    CGpxSettingsDlg::EFor::Export);
    }
    // Export needs both callbacks, because the job fetches records one by one and rewinds the
    // cursor. A block missing either callback returns 0 without touching any file.
    if (!invoke ||
        (invoke->role != QBEX_ROLE_EXPORT_RECORDS && invoke->role != QBEX_ROLE_EXPORT_RECORD) ||
        !invoke->get_record || !invoke->reset_records) {
        return 0;
    }
    CGpxExportJob job(*invoke);
    return job.Run();
}
}
