#pragma once

#include <QDialog>

class CGpsPosition;
class QLabel;
class QPushButton;
struct CGpsState;

// The GPS Position window: the receiver's fix, satellites, accuracy and the position as they
// update, with the averaged fixes' count and spread when averaging is on. "Use" accepts the
// position; it is enabled only while there is one. The window only shows: the owner feeds it.
class CGpsPositionDlg : public QDialog {
    Q_OBJECT
public:
    CGpsPositionDlg(bool averaging, QWidget* parent = nullptr);

    // Shows the receiver's state and the position `position` would deliver.
    void ShowState(const CGpsState& state, const CGpsPosition& position);
    // gpsd closed the connection: says so; `position` is what remains deliverable.
    void ShowLost(const CGpsPosition& position);

    QPushButton* UseButton() const { return m_use; }

private:
    void ShowPosition(const CGpsPosition& position);

    QLabel* m_fix;
    QLabel* m_satellites;
    QLabel* m_accuracy;
    QLabel* m_position;
    QLabel* m_averaging = nullptr;
    QPushButton* m_use;
};
