#pragma once

#include <QDialog>

class QAction;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

// The base of every record editor and parameter dialog: "OK" (the default button, Enter) and
// "Anuluj" (Esc). Editors set their mode before being shown: 0 new, 1 edit, 2 view; their OK
// validates and saves before it closes the dialog.
class TDialogTemplateF : public QDialog {
    Q_OBJECT
public:
    enum EditMode { ModeNew = 0, ModeEdit = 1, ModeView = 2 };

    explicit TDialogTemplateF(QWidget* owner = nullptr);

    QAction* actOK = nullptr;
    QAction* actAnuluj = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnAnuluj = nullptr;

    int Mode = ModeNew;

protected:
    // What OK does; the base closes with the OK result.
    virtual void OkExecute() { accept(); }
    // Runs once, when the dialog is first shown: editors load their record here, after the
    // opener has set the mode and the record's id.
    virtual void Activated() {}
    // Where derived dialogs put their controls (above the buttons).
    QVBoxLayout* Body() const { return m_body; }
    QHBoxLayout* Buttons() const { return m_buttons; }
    void showEvent(QShowEvent* event) override;

private:
    QVBoxLayout* m_body = nullptr;
    QHBoxLayout* m_buttons = nullptr;
    bool m_activated = false;
};
