/*
 * Builds the record plug-in toolbar: one action per role, paired by index with kButtons, each
 * calling the owner's onRole with its role. Icons are rendered at the screen's pixel size.
 * UpdateButtons enables each action by whether the plug-in manager counts a plug-in for its role.
 */
#include "ui/plugins/CRecordPluginBar.h"

#include "plugins/CPluginMgr.h"
#include "ui/framework/CIconSet.h"
#include "ui/framework/ScreenDensity.h"

#include <QAction>
#include <QApplication>

namespace {

struct Button {
    const char* caption;
    const char* image;
};
constexpr Button kButtons[] = {
    {"Mapping", "mapping"},
    {"Navigation", "navigation"},
    {"Export Record", "export-record"},
    {"Calculation", "calculation"},
};

} // namespace

CRecordPluginBar::CRecordPluginBar(std::function<void(int role)> onRole, QWidget* parent)
    : QToolBar(parent) {
    setObjectName(QStringLiteral("RecordToolbar"));
    setWindowTitle(QStringLiteral("Record Plugins"));
    setMovable(false);
    // Logical icon edge: 32 pixels on high-density screens, 16 otherwise.
    const int edge = IsHighDensityScreen() ? 32 : 16;
    setIconSize(QSize(edge, edge));
    // Drawn for the screen's pixels, so that a scaled display shows them sharp.
    const qreal ratio = qApp->devicePixelRatio();
    bool allImages = true;
    for (int i = 0; i < 4; ++i) {
        const int role = kRoles[i];
        const QString caption = QString::fromLatin1(kButtons[i].caption);
        QPixmap image =
            CIconSet::Render(QString::fromLatin1(kButtons[i].image), QSize(edge, edge) * ratio);
        image.setDevicePixelRatio(ratio);
        allImages = allImages && !image.isNull();
        // An image that failed to render gives a text-only action.
        QAction* action = image.isNull() ? addAction(caption) : addAction(QIcon(image), caption);
        // The caption is the tooltip and the name screen readers say.
        action->setToolTip(caption);
        if (QWidget* button = widgetForAction(action))
            button->setAccessibleName(caption);
        // The role is captured by value, so each action reports its own role; each lambda holds
        // its own copy of onRole.
        connect(action, &QAction::triggered, this, [onRole, role] { onRole(role); });
        m_actions.append(action);
    }
    // A button without its image shows its text.
    setToolButtonStyle(allImages ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextOnly);
    UpdateButtons();
}

QAction* CRecordPluginBar::Action(int role) const {
    // An unknown role finds no match and yields null.
    for (int i = 0; i < 4; ++i) {
        if (kRoles[i] == role)
            return m_actions[i];
    }
    return nullptr;
}

void CRecordPluginBar::UpdateButtons() {
    CPluginMgr& plugins = CPluginMgr::Global();
    for (int i = 0; i < 4; ++i)
        m_actions[i]->setEnabled(plugins.CountForRole(kRoles[i]) > 0);
}
