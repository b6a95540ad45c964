// The log editor's Voice page from the list, on the in-memory audio device: recording, playback,
// the buttons per state, cancelling by leaving the page, the messages and the WAV export.
#include "AccessibleTree.h"
#include "CAppTestHome.h"

#include "db/CCacheDb.h"
#include "editors/CLogEditor.h"
#include "list/CListColumns.h"
#include "list/StatusWords.h"
#include "settings/CAppSettings.h"
#include "ui/editors/CLogEditDlg.h"
#include "ui/editors/CLogNotesPage.h"
#include "ui/editors/CLogVoicePage.h"
#include "ui/framework/CModalRunner.h"
#include "ui/list/CRecListView.h"
#include "ui/recordview/CRecViewWnd.h"
#include "util/CVoiceNotes.h"
#include "voice/CAlsaAudioDevice.h"
#include "voice/CMemoryAudioDevice.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QTimer>

#include <functional>

namespace {

// Index of the Voice tab in the log sheet; the first test checks its caption.
constexpr int kVoiceTab = 3;

// Fixture sharing the installed memory device, the cache id and the path of that cache's voice
// note file between its helpers and the tests.
class LogVoicePageTest : public CAppTestHome {
protected:
    // Installs an in-memory audio device as the global voice notes device before anything opens
    // it, then saves and selects one cache and works out where its note file lives.
    void StartWithCache(int logType = CLogEditor::kNone) {
        Start();
        auto owned = std::make_unique<CMemoryAudioDevice>();
        // The raw pointer is kept before ownership moves into CVoiceNotes, so the tests can feed
        // input and complete buffers on the installed device.
        device = owned.get();
        ASSERT_TRUE(CVoiceNotes::Global().SetDevice(std::move(owned)));
        CCacheRecord record;
        record.name = QStringLiteral("Old Mill");
        record.wpt = QStringLiteral("GC12AB");
        record.log_type = logType;
        ASSERT_TRUE(Db()->SaveRecord(record, true));
        id = record.id;
        View()->Reload();
        View()->SelectRecord(id);
        // The note lives in a folder named after the database, one file per cache id, e.g. id 7
        // gives "vn7.snd".
        notePath = Path(QStringLiteral("VoiceNotes/%1/vn%2.snd").arg(Db()->GetName()).arg(id));
        // QFile does not create folders, so WriteNote needs this one to exist.
        QDir().mkpath(QFileInfo(notePath).path());
    }

    // Runs "Edit Log" on the cache; `fill` acts on the sheet, which is cancelled if still open.
    void RunOnVoicePage(const std::function<void(CLogEditDlg&, CLogVoicePage&)>& fill,
                        bool openOnVoice = true) {
        // Set by the scripted handler, so the check after the command proves the sheet really
        // opened.
        bool opened = false;
        // Scripted before the command because the sheet runs modally inside HandleCommand.
        CModalRunner::ScriptAs<CLogEditDlg>([&](CLogEditDlg& sheet) {
            opened = true;
            if (openOnVoice) {
                // With openOnVoice false the sheet keeps whatever tab it opens on, which the
                // default-tab test checks.
                EXPECT_TRUE(sheet.SetActivePage(kVoiceTab));
            }
            fill(sheet, *sheet.VoicePage());
            // Cancels a sheet that `fill` left open so the command can return; one already closed
            // is left alone.
            if (sheet.isVisible())
                sheet.reject();
        });
        EXPECT_TRUE(View()->HandleCommand(CommandId::EditLog));
        EXPECT_TRUE(opened);
    }

    // Which of Play, Record, Stop, Save as WAV File and Clear are enabled, as "PR-SC".
    static QString Enabled(const CLogVoicePage& page) {
        // Uses each enabled button's first caption letter and '-' for a disabled one, e.g. only
        // Record enabled gives "-R---", all but Stop gives "PR-SC".
        QString set;
        for (QPushButton* b : {page.PlayButton(), page.RecordButton(), page.StopButton(),
                               page.SaveWavButton(), page.ClearButton()})
            set += b->isEnabled() ? b->text().at(0) : QLatin1Char('-');
        return set;
    }

    // A missing file gives an empty array, so an empty result also covers a deleted note.
    QByteArray NoteBytes() const {
        QFile file(notePath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // WriteOnly truncates, so a shorter note fully replaces a longer one.
    void WriteNote(const QByteArray& bytes) const {
        QFile file(notePath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Types a file name into the save dialog, as the user does, and confirms it (QFileDialog's
    // own accept is protected; the dialog's accept, as its OK button, runs it).
    static void ChooseFile(QFileDialog& dialog, const QString& path) {
        // Looks up the name field by Qt's object name, which exists only in the widget-based
        // dialog; the assert fails if the field is not there.
        dialog.setDirectory(QFileInfo(path).path());
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(QFileInfo(path).fileName());
        static_cast<QDialog&>(dialog).accept();
    }

    CMemoryAudioDevice* device = nullptr;
    quint32 id = 0;
    QString notePath;
};

TEST_F(LogVoicePageTest, RecordStopAndPlayAndTheListAndPageFollow) {
    StartWithCache();
    // 1000 input bytes: the 600 completed below plus the 400 set as the reset fill make up the
    // 1000 the note holds after Stop.
    device->SetInput(QByteArray(1000, 'v'));
    RunOnVoicePage([&](CLogEditDlg& sheet, CLogVoicePage& page) {
        EXPECT_EQ(sheet.TabCaption(kVoiceTab), QStringLiteral("Voice"));
        EXPECT_EQ(UnnamedControls(&page).join(", "), QString());
        EXPECT_TRUE(page.Timer()->isActive());
        // The page polls every 250 ms; the tests call OnTimer themselves instead of waiting for
        // it.
        EXPECT_EQ(page.Timer()->interval(), 250);
        // With no note yet, only Record is enabled.
        EXPECT_EQ(Enabled(page), QStringLiteral("-R---"));

        page.RecordButton()->click();
        EXPECT_EQ(CVoiceNotes::Global().GetState(), CVoiceNotes::kRecording);
        EXPECT_EQ(Enabled(page), QStringLiteral("--S--")) << "no Record while recording";
        ASSERT_TRUE(device->CompleteNext(600));
        // A tick while input is still coming leaves the recording running.
        page.OnTimer(); // still recording
        EXPECT_EQ(CVoiceNotes::Global().GetState(), CVoiceNotes::kRecording);
        device->SetResetFill(400);
        page.StopButton()->click();
        EXPECT_EQ(NoteBytes(), QByteArray(1000, 'v'));
        EXPECT_EQ(Enabled(page), QStringLiteral("PR-SC"));
        EXPECT_EQ(sheet.NotesPage()->TypeList()->currentText(), QStringLiteral("Note"))
            << "a log of type None becomes a Note";

        // A note shorter than one buffer ends by itself; the timer then stops it.
        page.PlayButton()->click();
        EXPECT_EQ(CVoiceNotes::Global().GetState(), CVoiceNotes::kPlaying);
        EXPECT_EQ(Enabled(page), QStringLiteral("--S--")) << "no Record while playing";
        // The whole 1000-byte note fits in one completed buffer, so the next tick finds playback
        // over.
        ASSERT_TRUE(device->CompleteNext());
        page.OnTimer();
        EXPECT_EQ(CVoiceNotes::Global().GetState(), CVoiceNotes::kIdle);
        EXPECT_EQ(Enabled(page), QStringLiteral("PR-SC"));
        EXPECT_EQ(device->Played(), QByteArray(1000, 'v'));
        EXPECT_TRUE(ui.Texts().isEmpty());
        sheet.accept();
        EXPECT_FALSE(sheet.isVisible());
    });

    // The row shows the note at once, and so does the record page.
    ASSERT_NE(View()->SelectedSummary(), nullptr);
    // The list row shows the note without a manual reload.
    EXPECT_EQ(StatusIconWord(*View()->SelectedSummary(), kKindNotes), QStringLiteral("note"));
    bool viewed = false;
    CModalRunner::ScriptAs<CRecViewWnd>([&](CRecViewWnd& view) {
        viewed = true;
        EXPECT_TRUE(view.PageDisplay()->toPlainText().contains("Voice Notes Recorded"));
        view.reject();
    });
    EXPECT_TRUE(View()->HandleCommand(CommandId::ViewRecord));
    EXPECT_TRUE(viewed);
}

// Each of the three ways of leaving the page cancels a running recording, removes the recording
// file and leaves the existing note as it was.
TEST_F(LogVoicePageTest, LeavingThePageCancelsARecordingAndKeepsTheOldNote) {
    StartWithCache(CLogEditor::kNote);
    // An existing note makes Play, Save and Clear enabled at the start.
    WriteNote("old note");
    const std::pair<const char*, std::function<void(CLogEditDlg&)>> ways[] = {
        {"another tab", [](CLogEditDlg& sheet) { EXPECT_TRUE(sheet.SetActivePage(0)); }},
        {"Cancel", [](CLogEditDlg& sheet) { sheet.reject(); }},
        {"OK", [](CLogEditDlg& sheet) { sheet.accept(); }},
    };
    for (const auto& [name, leave] : ways) {
        SCOPED_TRACE(name);
        RunOnVoicePage([&](CLogEditDlg& sheet, CLogVoicePage& page) {
            EXPECT_EQ(Enabled(page), QStringLiteral("PR-SC"));
            page.RecordButton()->click();
            ASSERT_TRUE(device->CompleteNext(700));
            // Even OK, which saves the log, does not keep an unfinished recording.
            leave(sheet);
            EXPECT_EQ(CVoiceNotes::Global().GetState(), CVoiceNotes::kIdle);
            EXPECT_FALSE(page.Timer()->isActive());
        });
        EXPECT_EQ(NoteBytes(), QByteArray("old note"));
        EXPECT_FALSE(QFileInfo::exists(CVoiceNotes::Global().RecordingPath()));
    }
    // None of the three ways shows a message.
    EXPECT_TRUE(ui.Texts().isEmpty());
}

TEST_F(LogVoicePageTest, StopBeforeAnySoundAndDeviceFailuresAreReported) {
    StartWithCache();
    RunOnVoicePage([&](CLogEditDlg& sheet, CLogVoicePage& page) {
        // Stop right after Record, with no buffer completed, records nothing: a save error with
        // the Stop icon, no recording file, the type still None and only Record enabled.
        page.RecordButton()->click();
        page.StopButton()->click();
        EXPECT_EQ(ui.Texts(), QStringList({CLogVoicePage::kSaveError}));
        ASSERT_FALSE(ui.messages.empty());
        EXPECT_EQ(ui.messages.back().icon, MsgIcon::Stop);
        EXPECT_FALSE(QFileInfo::exists(CVoiceNotes::Global().RecordingPath()));
        EXPECT_EQ(sheet.NotesPage()->TypeList()->currentText(), QStringLiteral("None"));
        EXPECT_EQ(Enabled(page), QStringLiteral("-R---"));
    });

    // A device that cannot be opened, and a machine without a sound card.
    WriteNote("note");
    const std::pair<const char*, std::function<std::unique_ptr<CAudioDevice>()>> devices[] = {
        {"memory device that fails",
         [] {
             auto failing = std::make_unique<CMemoryAudioDevice>();
             failing->SetFaults({.open = true});
             return failing;
         }},
        {"no sound card",
         [] { return std::make_unique<CAlsaAudioDevice>(QStringLiteral("quarrybook_no_pcm")); }},
    };
    for (const auto& [name, make] : devices) {
        SCOPED_TRACE(name);
        // Replaces the fixture's memory device; the `device` pointer is not used after this point.
        ASSERT_TRUE(CVoiceNotes::Global().SetDevice(make()));
        // A second device of the same kind, opened for output, gives the error text the page is
        // expected to append to its messages.
        const QString deviceText = [&] {
            auto probe = make();
            probe->Open(CAudioDevice::Direction::Output, {});
            return probe->ErrorText();
        }();
        ASSERT_FALSE(deviceText.isEmpty());
        // Drops earlier messages so the check below sees only this run's two.
        ui.Clear();
        RunOnVoicePage([&](CLogEditDlg&, CLogVoicePage& page) {
            page.RecordButton()->click();
            page.PlayButton()->click();
            EXPECT_EQ(Enabled(page), QStringLiteral("PR-SC"));
        });
        // Each failure shows the page's fixed text, a blank line, then the device's own error
        // text.
        EXPECT_EQ(ui.Texts(), QStringList({CLogVoicePage::kRecordError + "\n\n" + deviceText,
                                           CLogVoicePage::kPlayError + "\n\n" + deviceText}));
        EXPECT_EQ(NoteBytes(), QByteArray("note"));
    }
}

TEST_F(LogVoicePageTest, SaveAsWavFileAndClear) {
    StartWithCache();
    const QByteArray samples(3000, 'w');
    WriteNote(samples);
    const QString target = Path("exports/GC12AB.wav");
    QDir().mkpath(Path("exports"));
    RunOnVoicePage([&](CLogEditDlg&, CLogVoicePage& page) {
        CModalRunner::ScriptAs<QFileDialog>([&](QFileDialog& dialog) {
            EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
            EXPECT_EQ(dialog.nameFilters(), QStringList({"Wave Files (*.wav)"}));
            EXPECT_EQ(dialog.defaultSuffix(), QStringLiteral("wav"));
            EXPECT_EQ(QFileInfo(dialog.selectedFiles().value(0)).fileName(), "GC12AB.wav");
            ChooseFile(dialog, target);
        });
        page.SaveWavButton()->click();
        EXPECT_EQ(ui.Texts(), QStringList({"Voice notes exported to " + target}));
        ASSERT_FALSE(ui.messages.empty());
        EXPECT_EQ(ui.messages.back().icon, MsgIcon::Information);
        // 3000 samples plus the 44-byte WAV header give a 3044-byte file.
        EXPECT_EQ(QFileInfo(target).size(), samples.size() + 44);

        // An existing file is replaced only after the question; No asks for another name.
        ui.Clear();
        // Choosing the file just written raises the overwrite question; No then opens the save
        // dialog again, still on that name.
        CModalRunner::ScriptAs<QFileDialog>(
            [&](QFileDialog& dialog) { ChooseFile(dialog, target); });
        ui.AnswerNo();
        CModalRunner::ScriptAs<QFileDialog>([&](QFileDialog& dialog) {
            EXPECT_EQ(dialog.selectedFiles().value(0), target);
            // The note goes away behind the page's back: the export fails.
            QFile::remove(notePath);
            ChooseFile(dialog, Path("exports/other.wav"));
        });
        page.SaveWavButton()->click();
        // The failed export writes no file.
        EXPECT_FALSE(QFileInfo::exists(Path("exports/other.wav")));
        // The overwrite question and then the export error.
        EXPECT_EQ(ui.Texts().size(), 2);
        EXPECT_TRUE(ui.Texts().value(0).contains("already exists"));
        EXPECT_EQ(ui.Texts().value(1), CLogVoicePage::kExportError);
        ASSERT_FALSE(ui.messages.empty());
        EXPECT_EQ(ui.messages.back().icon, MsgIcon::Stop);

        WriteNote(samples);
        // The note was rewritten outside the page, so the buttons are refreshed by hand before
        // Clear.
        page.UpdateButtons();
        ui.Clear();
        // No keeps the note as it was; the Yes that follows deletes the file and leaves only
        // Record enabled.
        ui.AnswerNo();
        page.ClearButton()->click();
        EXPECT_EQ(ui.Texts(), QStringList({CLogVoicePage::kClearQuestion}));
        EXPECT_EQ(NoteBytes(), samples);
        ui.AnswerYes();
        page.ClearButton()->click();
        EXPECT_TRUE(NoteBytes().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(notePath));
        EXPECT_EQ(Enabled(page), QStringLiteral("-R---"));
    });
}

TEST_F(LogVoicePageTest, ProposedNameAndTheDefaultTab) {
    const struct {
        const char* wpt;
        const char* file;
    } names[] = {{"GC12AB", "GC12AB.wav"}, {"", "VoiceNotes.wav"}, {"A/B", "A_B.wav"}};
    StartWithCache();
    // Proposed paths lie in the user's Documents folder.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    for (const auto& n : names) {
        SCOPED_TRACE(n.wpt);
        CCacheRecord record;
        ASSERT_TRUE(Db()->LoadRecord(id, record));
        record.wpt = QString::fromUtf8(n.wpt);
        ASSERT_TRUE(Db()->SaveRecord(record));
        RunOnVoicePage([&](CLogEditDlg&, CLogVoicePage& page) {
            EXPECT_EQ(page.ProposedWavPath(), documents + "/" + n.file);
        });
    }

    // With m_autoVoiceNotes set to 1 the sheet opens on the Voice tab with its timer running; with
    // 0 it opens on another tab and the timer is stopped.
    for (const int autoVoice : {0, 1}) {
        SCOPED_TRACE(autoVoice);
        CAppSettings::Global().m_autoVoiceNotes = autoVoice;
        RunOnVoicePage(
            [&](CLogEditDlg& sheet, CLogVoicePage& page) {
                EXPECT_EQ(sheet.ActivePage() == &page, autoVoice == 1);
                EXPECT_EQ(page.Timer()->isActive(), autoVoice == 1);
            },
            false);
    }
}

} // namespace
