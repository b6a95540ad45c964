#pragma once

#include "CTestHome.h"

#include "util/CVoiceNotes.h"
#include "voice/CMemoryAudioDevice.h"

#include <QByteArray>
#include <QFileInfo>

// A recorder bound to record 7 of "Caches" on an in-memory device (`device`, owned by `notes`).
class CVoiceTestHome : public CTestHome {
protected:
    void SetUp() override {
        CTestHome::SetUp();
        auto owned = std::make_unique<CMemoryAudioDevice>();
        device = owned.get();
        notes = std::make_unique<CVoiceNotes>(std::move(owned));
        notes->SetRecord("Caches", 7);
    }
    void TearDown() override {
        notes.reset();
        CTestHome::TearDown();
    }

    // Distinct samples, so that a lost, repeated or reordered piece shows.
    static QByteArray Sound(int count, int seed = 0) {
        QByteArray bytes(count, Qt::Uninitialized);
        for (int i = 0; i < count; ++i)
            bytes[i] = char((i * 7 + i / 251 + seed) & 0xFF);
        return bytes;
    }
    QByteArray Note() const { return ReadFile("VoiceNotes/Caches/vn7.snd"); }
    bool NoteExists() const { return QFileInfo::exists(Path("VoiceNotes/Caches/vn7.snd")); }
    bool RecordingExists() const {
        return QFileInfo::exists(Path("VoiceNotes/Caches/recording.snd"));
    }
    // Nothing of a stream is left: idle, no buffer out, no flag up, the device closed.
    void ExpectReleased() const {
        EXPECT_EQ(notes->GetState(), CVoiceNotes::kIdle);
        EXPECT_EQ(notes->Pending(), 0);
        EXPECT_FALSE(notes->Finished());
        EXPECT_FALSE(notes->Stopping());
        EXPECT_FALSE(notes->InStop());
        EXPECT_FALSE(device->IsOpen());
        EXPECT_EQ(device->QueuedCount(), 0);
    }

    CMemoryAudioDevice* device = nullptr;
    std::unique_ptr<CVoiceNotes> notes;
};
