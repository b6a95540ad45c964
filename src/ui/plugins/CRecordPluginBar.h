#pragma once

#include <QList>
#include <QToolBar>

#include <functional>

class QAction;

// The toolbar of the record plug-ins, shared by the record view and the record editor: "Mapping",
// "Navigation", "Export Record" and "Calculation" (roles 1 to 4), each a command whose tooltip is
// its text, drawn from the 16 by 16 images below 130 dots per inch and the 32 by 32 ones above.
// A button is enabled only while a plug-in has its role; pressing it calls the owner's handler
// with the role.
class CRecordPluginBar : public QToolBar {
    Q_OBJECT
public:
    static constexpr int kRoles[] = {1, 2, 3, 4};

    CRecordPluginBar(std::function<void(int role)> onRole, QWidget* parent = nullptr);

    // The button of a role, or null.
    QAction* Action(int role) const;
    // Enables each button by whether a plug-in has its role.
    void UpdateButtons();

private:
    QList<QAction*> m_actions;
};
