#include "operators/UzytkownikEdycja.h"

#include "operators/OperatorRules.h"
#include "operators/PasswordHash.h"
#include "store/ErrorsF.h"
#include "store/dm1.h"
#include "ui/Interaction.h"

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

TUzytkownikEdycjaF::TUzytkownikEdycjaF(QWidget* owner) : TDialogTemplateF(owner) {
    setObjectName(QStringLiteral("TUzytkownikEdycjaF"));
    actOK->setText(QStringLiteral("Zatwierdź"));
    btnOK->setText(actOK->text());

    TDM& dm = *TDM::instance();
    ibqUzytkownik = dm.NewQuery(this, QStringLiteral("ibqUzytkownik"));
    ibqUzytkownik->AddSqlLine(QStringLiteral("select * from km_uzyt "));
    ibqUzytkownik->AddSqlLine(QStringLiteral("where id=:id"));
    ibqUzytkownik->SetUpdateObject(dm.ibqUzytUpdate);

    lblNaglowek = new QLabel(QStringLiteral(" Uprawnienia i ograniczenia uprawnień"), this);
    lblNaglowek->setObjectName(QStringLiteral("lblNaglowek"));
    QFont bold = lblNaglowek->font();
    bold.setBold(true);
    lblNaglowek->setFont(bold);

    edNazwa = new QLineEdit(this);
    edNazwa->setObjectName(QStringLiteral("edNazwa"));
    edNazwa->setMaxLength(30);
    lblNazwa = new QLabel(QStringLiteral("Nazwa użytkownika"), this);
    lblNazwa->setObjectName(QStringLiteral("lblNazwa"));
    lblNazwa->setBuddy(edNazwa);
    edHaslo = new QLineEdit(this);
    edHaslo->setObjectName(QStringLiteral("edHaslo"));
    edHaslo->setEchoMode(QLineEdit::Password);
    edHaslo->setMaxLength(20);
    lblHaslo = new QLabel(QStringLiteral("Hasło"), this);
    lblHaslo->setObjectName(QStringLiteral("lblHaslo"));
    lblHaslo->setBuddy(edHaslo);
    chkAdministrator = new QCheckBox(QStringLiteral("Administrator programu"), this);
    chkAdministrator->setObjectName(QStringLiteral("chkAdministrator"));

    auto* form = new QFormLayout;
    form->addRow(lblNazwa, edNazwa);
    form->addRow(lblHaslo, edHaslo);
    form->addRow(QString(), chkAdministrator);
    Body()->addWidget(lblNaglowek);
    Body()->addLayout(form);
    Body()->addStretch();
    resize(420, 200);
}

void TUzytkownikEdycjaF::Activated() {
    static const char* const captions[] = {"Nowy użytkownik", "Edycja użytkownika", "Przeglądanie"};
    setWindowTitle(QString::fromUtf8(captions[std::clamp(Mode, 0, 2)]));
    const bool browse = Mode == ModeView;
    edNazwa->setReadOnly(browse);
    edHaslo->setReadOnly(browse);
    chkAdministrator->setEnabled(!browse);
    if (Mode == ModeEdit)
        edHaslo->setPlaceholderText(QStringLiteral("bez zmiany"));

    TWIbQuery* q = ibqUzytkownik;
    try {
        q->Close();
        q->SetParam(QStringLiteral("id"), Mode == ModeNew ? 0 : OperatorId);
        q->Open();
        if (Mode != ModeNew && !q->IsEmpty()) {
            if (Mode == ModeEdit)
                q->Edit();
            edNazwa->setText(q->FieldByName(QStringLiteral("UZYTKOWNIK"))->AsString());
            chkAdministrator->setChecked(
                q->FieldByName(QStringLiteral("ADMINISTRATOR"))->AsString() == QLatin1String("T"));
        }
        edHaslo->clear();
    } catch (const std::exception& error) {
        q->Close();
        ShowError(QStringLiteral("Błąd zapytania SQL: "), ErrorText(error));
    }
}

void TUzytkownikEdycjaF::OkExecute() {
    if (Mode == ModeView) {
        accept();
        return;
    }
    TDM& dm = *TDM::instance();
    const QString name = edNazwa->text().trimmed();
    const QString typed = edHaslo->text();

    TErrorsF errors(this);
    if (name.isEmpty())
        errors.Add(2, QStringLiteral("Nazwa użytkownika musi byc wypełniona"), nullptr, nullptr,
                   edNazwa);
    try {
        if (OperatorRules::PasswordTaken(dm, typed))
            errors.Add(2, QStringLiteral("Niedozwolone hasło."), nullptr, nullptr, edHaslo);
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("Błąd zapytania SQL: "), ErrorText(error));
        return;
    }
    errors.ShowModal();
    if (errors.Count() > 0)
        return;

    TWIbQuery* q = ibqUzytkownik;
    try {
        if (!q->Active() || (Mode == ModeEdit && q->IsEmpty()))
            throw DatasetError(QStringLiteral("Brak użytkownika o numerze %1").arg(OperatorId));
        int id = OperatorId;
        // In edit mode an empty field keeps the stored password; a new operator always gets one.
        const bool setPassword = Mode == ModeNew || !typed.isEmpty();
        const QString hashed = setPassword ? PasswordHash::hash(typed) : QString();
        if (Mode == ModeNew) {
            id = dm.NextGenValue(QStringLiteral("GEN_KM_UZYTID"));
            q->Append();
            q->FieldByName(QStringLiteral("ID"))->SetValue(id);
        } else if (q->State() == Dataset::DsState::Browse) {
            q->Edit();
        }
        if (setPassword)
            q->FieldByName(QStringLiteral("HASLO"))->SetValue(hashed);
        // Stored without surrounding spaces: the login looks operators up by the trimmed name.
        q->FieldByName(QStringLiteral("UZYTKOWNIK"))->SetValue(name);
        q->FieldByName(QStringLiteral("ADMINISTRATOR"))
            ->SetValue(chkAdministrator->isChecked() ? QStringLiteral("T") : QStringLiteral("N"));
        q->Post();
        dm.Ibt.commitRetaining();
        OperatorId = id;
        m_saved = true;
        accept();
    } catch (const std::exception& error) {
        q->CancelPendingChange();
        ShowError(QStringLiteral("Uzytkownik nie może być zapisany poprawnie"), ErrorText(error));
    }
}

int TUzytkownikEdycjaF::Run(QWidget* owner, int mode, int id) {
    TUzytkownikEdycjaF editor(owner);
    editor.Mode = mode;
    editor.OperatorId = id;
    const int result = ui::execModal(editor);
    editor.ibqUzytkownik->Close();
    return result == QDialog::Accepted && editor.m_saved ? editor.OperatorId : 0;
}
