#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The password window of the logged-in operator: the old password once, the new one twice.
// It checks the old password against the stored value (a hash, or the plain text of an older
// database) and hands the new password back; it never shows either.
class TPassword : public QDialog {
    Q_OBJECT
public:
    explicit TPassword(const QString& operatorName, QWidget* owner = nullptr);

    // "Zmiana hasła" of the main window: runs the window for the logged-in operator and stores
    // the hash of the new password. True when a new password was stored.
    static bool ChangePassword(QWidget* owner);

    // The stored value the old password is checked against.
    void SetCurrentPassword(const QString& stored) { m_stored = stored; }
    // The new password, after OK.
    QString NewPassword() const;

    QLabel* lblStare = nullptr;
    QLineEdit* edStare = nullptr;
    QLabel* lblNowe = nullptr;
    QLineEdit* edNowe = nullptr;
    QLabel* lblPonownie = nullptr;
    QLineEdit* edPonownie = nullptr;
    QLabel* lblBlad1 = nullptr; // "Błędne hasło!"
    QLabel* lblBlad2 = nullptr; // "Nowe hasła są różne!"
    QPushButton* btnOK = nullptr;
    QPushButton* btnAnuluj = nullptr;

    // What leaving "Stare hasło:" does: the first message line tells whether it is wrong.
    void CheckOld();
    // What a change of either new password does.
    void CheckNew();
    // "&OK".
    void Ok();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Clear();
    bool OldMatches() const;

    QString m_stored;
};
