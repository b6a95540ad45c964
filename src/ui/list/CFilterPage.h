#pragma once

#include "ui/framework/CPropertyPageEx.h"

class CFilterSettings;

// A page of the filter editor. It shows the editor's working copy of the filters each time it
// becomes active and takes its controls back into the copy whenever it is left, so a page always
// shows what "Reset" or another page left in the copy.
class CFilterPage : public CPropertyPageEx {
    Q_OBJECT
public:
    CFilterPage(const QString& caption, CFilterSettings& filters, QWidget* parent = nullptr);

    // Shows the working copy in the controls.
    virtual void LoadControls() = 0;
    // Takes the controls into the working copy.
    virtual void SaveControls() = 0;

    bool OnSetActive() override;
    bool OnKillActive() override;

protected:
    CFilterSettings& m_filters;
};
