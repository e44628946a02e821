#include "operators/Password.h"

#include "operators/PasswordHash.h"
#include "store/dm1.h"
#include "ui/Interaction.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLineEdit* passwordEdit(QWidget* owner, const char* name) {
    auto* edit = new QLineEdit(owner);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

QLabel* messageLine(QWidget* owner, const char* name, const QString& text) {
    auto* label = new QLabel(text, owner);
    label->setObjectName(QString::fromLatin1(name));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(palette);
    label->hide();
    return label;
}

} // namespace

TPassword::TPassword(const QString& operatorName, QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TPassword"));
    setWindowTitle(QStringLiteral("Zmiana hasła dla: ") + operatorName);

    edStare = passwordEdit(this, "edStare");
    edNowe = passwordEdit(this, "edNowe");
    edPonownie = passwordEdit(this, "edPonownie");
    lblStare = new QLabel(QStringLiteral("Stare hasło:"), this);
    lblStare->setObjectName(QStringLiteral("lblStare"));
    lblStare->setBuddy(edStare);
    lblNowe = new QLabel(QStringLiteral("Nowe hasło:"), this);
    lblNowe->setObjectName(QStringLiteral("lblNowe"));
    lblNowe->setBuddy(edNowe);
    lblPonownie = new QLabel(QStringLiteral("Ponownie nowe hasło:"), this);
    lblPonownie->setObjectName(QStringLiteral("lblPonownie"));
    lblPonownie->setBuddy(edPonownie);
    lblBlad1 = messageLine(this, "lblBlad1", QStringLiteral("Błędne hasło!"));
    lblBlad2 = messageLine(this, "lblBlad2", QStringLiteral("Nowe hasła są różne!"));

    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnAnuluj = new QPushButton(QStringLiteral("&Anuluj"), this);
    btnAnuluj->setObjectName(QStringLiteral("btnAnuluj"));
    connect(btnOK, &QPushButton::clicked, this, &TPassword::Ok);
    connect(btnAnuluj, &QPushButton::clicked, this, &QDialog::reject);

    edStare->installEventFilter(this);
    connect(edNowe, &QLineEdit::textChanged, this, &TPassword::CheckNew);
    connect(edPonownie, &QLineEdit::textChanged, this, &TPassword::CheckNew);

    auto* form = new QFormLayout;
    form->addRow(lblStare, edStare);
    form->addRow(lblNowe, edNowe);
    form->addRow(lblPonownie, edPonownie);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnAnuluj);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(lblBlad1);
    layout->addWidget(lblBlad2);
    layout->addLayout(buttons);
    Clear();
}

void TPassword::Clear() {
    edStare->clear();
    edNowe->clear();
    edPonownie->clear();
    lblBlad1->hide();
    lblBlad2->hide();
}

void TPassword::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Clear();
    edStare->setFocus();
}

bool TPassword::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edStare && event->type() == QEvent::FocusOut)
        CheckOld();
    return QDialog::eventFilter(watched, event);
}

bool TPassword::OldMatches() const {
    return PasswordHash::matches(m_stored, edStare->text());
}

void TPassword::CheckOld() {
    lblBlad1->setVisible(!OldMatches());
}

void TPassword::CheckNew() {
    lblBlad2->setVisible(edNowe->text() != edPonownie->text());
}

void TPassword::Ok() {
    const bool oldOk = OldMatches();
    const bool newOk = edNowe->text() == edPonownie->text();
    if (!oldOk)
        lblBlad1->show();
    if (!newOk)
        lblBlad2->show();
    if (oldOk && newOk)
        accept();
}

QString TPassword::NewPassword() const {
    return edNowe->text();
}

bool TPassword::ChangePassword(QWidget* owner) {
    TDM& dm = *TDM::instance();
    if (dm.OperatorId <= 0)
        return false;
    TWIbQuery* q = dm.ibqUzyt;
    try {
        if (!dm.Connected())
            dm.OpenConnection();
        q->Close();
        q->Open();
        if (!q->Locate(QStringLiteral("ID"), dm.OperatorId)) {
            q->Close();
            return false;
        }
        TPassword window(dm.OperatorName, owner);
        window.SetCurrentPassword(q->FieldByName(QStringLiteral("HASLO"))->AsString());
        if (ui::execModal(window) != QDialog::Accepted) {
            q->Close();
            return false;
        }
        const QString hashed = PasswordHash::hash(window.NewPassword());
        q->Edit();
        q->FieldByName(QStringLiteral("HASLO"))->SetValue(hashed);
        q->Post();
        dm.Ibt.commitRetaining();
        q->Close();
        return true;
    } catch (const std::exception& error) {
        q->CancelPendingChange();
        q->Close();
        ShowError(QStringLiteral("Błąd zapisu: "), ErrorText(error));
        return false;
    }
}
