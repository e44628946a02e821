#include "operators/Login.h"

#include "operators/OperatorRules.h"
#include "operators/PasswordHash.h"
#include "operators/UserInf.h"
#include "store/dm1.h"
#include "ui/Interaction.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

std::function<bool(QWidget*)> TLoginF::ChooseLocation;

TLoginF::TLoginF(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TLoginF"));
    setWindowTitle(QStringLiteral("Login"));

    actZatwierdz = new QAction(QStringLiteral("Zatwierdź"), this);
    actZatwierdz->setObjectName(QStringLiteral("actZatwierdz"));
    actAnuluj = new QAction(QStringLiteral("Anuluj"), this);
    actAnuluj->setObjectName(QStringLiteral("actAnuluj"));
    actAnuluj->setShortcut(QKeySequence(Qt::Key_Escape));
    actLista = new QAction(QStringLiteral("Bazy"), this);
    actLista->setObjectName(QStringLiteral("actLista"));
    actLista->setToolTip(QStringLiteral("Lista dodatkowych baz danych"));
    actLista->setStatusTip(actLista->toolTip());
    actLista->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    addActions({actZatwierdz, actAnuluj, actLista});
    connect(actZatwierdz, &QAction::triggered, this, &TLoginF::Zatwierdz);
    connect(actAnuluj, &QAction::triggered, this, &QDialog::reject);
    connect(actLista, &QAction::triggered, this, &TLoginF::Bazy);

    lblNaglowek = new QLabel(QStringLiteral("Zaloguj sie jako"), this);
    lblNaglowek->setObjectName(QStringLiteral("lblNaglowek"));
    QFont headingFont = lblNaglowek->font();
    headingFont.setBold(true);
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.4);
    lblNaglowek->setFont(headingFont);

    cbUzytkownik = new QComboBox(this);
    cbUzytkownik->setObjectName(QStringLiteral("cbUzytkownik"));
    cbUzytkownik->setEditable(false);
    cbUzytkownik->setMinimumWidth(240);
    lblUzytkownik = new QLabel(QStringLiteral("Użytkownik"), this);
    lblUzytkownik->setObjectName(QStringLiteral("lblUzytkownik"));
    lblUzytkownik->setBuddy(cbUzytkownik);

    edHaslo = new QLineEdit(this);
    edHaslo->setObjectName(QStringLiteral("edHaslo"));
    edHaslo->setEchoMode(QLineEdit::Password);
    lblHaslo = new QLabel(QStringLiteral("Hasło"), this);
    lblHaslo->setObjectName(QStringLiteral("lblHaslo"));
    lblHaslo->setBuddy(edHaslo);

    btnZatwierdz = new QPushButton(actZatwierdz->text(), this);
    btnZatwierdz->setObjectName(QStringLiteral("btnZatwierdz"));
    btnZatwierdz->setDefault(true);
    connect(btnZatwierdz, &QPushButton::clicked, actZatwierdz, &QAction::trigger);
    btnAnuluj = new QPushButton(actAnuluj->text(), this);
    btnAnuluj->setObjectName(QStringLiteral("btnAnuluj"));
    connect(btnAnuluj, &QPushButton::clicked, actAnuluj, &QAction::trigger);

    auto* form = new QFormLayout;
    form->addRow(lblUzytkownik, cbUzytkownik);
    form->addRow(lblHaslo, edHaslo);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnZatwierdz);
    buttons->addWidget(btnAnuluj);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblNaglowek);
    layout->addLayout(form);
    layout->addStretch();
    layout->addLayout(buttons);

    // Nothing but the heading until the operators are known.
    SetListVisible(false);
}

void TLoginF::SetListVisible(bool visible) {
    for (QWidget* w : {static_cast<QWidget*>(lblUzytkownik), static_cast<QWidget*>(cbUzytkownik),
                       static_cast<QWidget*>(lblHaslo), static_cast<QWidget*>(edHaslo),
                       static_cast<QWidget*>(btnZatwierdz), static_cast<QWidget*>(btnAnuluj)})
        w->setVisible(visible);
}

bool TLoginF::Prepare() {
    TDM& dm = *TDM::instance();
    if (!dm.PrepareLoginConnection())
        return false;
    FillOperators();
    SetListVisible(true);
    return true;
}

void TLoginF::FillOperators() {
    TDM& dm = *TDM::instance();
    cbUzytkownik->clear();
    const QIcon icon = style()->standardIcon(QStyle::SP_DirHomeIcon);
    TWIbQuery* q = dm.ibqUzyt;
    try {
        q->Close();
        q->Open();
        for (; !q->Eof(); q->Next())
            cbUzytkownik->addItem(icon, q->FieldByName(QStringLiteral("UZYTKOWNIK"))->AsString(),
                                  q->FieldByName(QStringLiteral("ID"))->AsInteger());
        q->Close();
    } catch (const std::exception& error) {
        q->Close();
        cbUzytkownik->clear();
        // A database without a usable operators table counts as one without operators.
        ShowError(QStringLiteral("Błąd zapytania SQL: "), ErrorText(error));
    }
    if (cbUzytkownik->count() > 0)
        cbUzytkownik->setCurrentIndex(0);
}

bool TLoginF::Activate() {
    if (!edHaslo->isHidden())
        edHaslo->setFocus();
    SelectRememberedOperator();
    return HasOperators();
}

void TLoginF::SelectRememberedOperator() {
    const QString path = UserInf::FilePath();
    if (QFileInfo::exists(path)) {
        const QString remembered = UserInf::Remembered(path);
        int index = 0;
        for (int i = 0; i < cbUzytkownik->count(); ++i) {
            if (cbUzytkownik->itemText(i) == remembered) {
                index = i;
                break;
            }
        }
        if (cbUzytkownik->count() > 0)
            cbUzytkownik->setCurrentIndex(index);
    }
}

bool TLoginF::HasOperators() {
    if (cbUzytkownik->count() == 0) {
        TDM& dm = *TDM::instance();
        if (!AskYesNo(TDM::ConnectionFailureText(QStringLiteral("Brak użytkowników"))))
            QFile::remove(dm.ConnectionFilePath());
        return false;
    }
    return true;
}

void TLoginF::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!edHaslo->isHidden())
        edHaslo->setFocus();
}

void TLoginF::Zatwierdz() {
    TDM& dm = *TDM::instance();
    dm.OperatorId = 0;
    dm.OperatorName.clear();
    dm.OperatorIsAdmin = false;
    m_loggedIn = false;

    const QString chosen = cbUzytkownik->currentText();
    const QString name = chosen.trimmed();
    const QString typed = edHaslo->text();
    bool matched = false;
    bool plainStored = false;
    TWIbQuery* q = dm.ibqUzyt;
    try {
        // A failed attempt closed the connection; the operators query opens it again.
        if (!dm.Connected())
            dm.OpenConnection();
        q->Close();
        q->Open();
        if (q->Locate(QStringLiteral("UZYTKOWNIK"), name)) {
            const QString stored = q->FieldByName(QStringLiteral("HASLO"))->AsString();
            if (PasswordHash::matches(stored, typed)) {
                matched = true;
                plainStored = !PasswordHash::looksLikeHash(stored);
                dm.OperatorId = q->FieldByName(QStringLiteral("ID"))->AsInteger();
                dm.OperatorName = q->FieldByName(QStringLiteral("UZYTKOWNIK"))->AsString();
                dm.OperatorIsAdmin = q->FieldByName(QStringLiteral("ADMINISTRATOR"))->AsString() ==
                                     QLatin1String("T");
            }
        }
        q->Close();
    } catch (const std::exception& error) {
        q->Close();
        dm.OperatorId = 0;
        dm.OperatorName.clear();
        dm.OperatorIsAdmin = false;
        UserInf::Remember(UserInf::FilePath(), chosen);
        ShowError(QStringLiteral("Błąd zapytania SQL: "), ErrorText(error));
        return;
    }

    UserInf::Remember(UserInf::FilePath(), chosen);

    if (!matched) {
        ShowError(QStringLiteral("Niepoprawne hasło"));
        dm.CloseConnection();
        return;
    }

    if (plainStored) {
        // A password kept as typed by an older version: from now on only its hash is kept.
        // A database whose column is still too narrow for a hash keeps the old value until the
        // upgrade has widened it; the login goes on either way.
        try {
            OperatorRules::StorePassword(dm, dm.OperatorId, typed);
        } catch (const std::exception&) {
        }
    }

    try {
        dm.LoadSellerData();
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("Błąd zapytania SQL: "), ErrorText(error));
    }
    dm.ShowDatabaseName(dm.DB.params().database);
    Q_EMIT dm.StatusPanelChanged(2, QStringLiteral("Użytkownik: ") + dm.OperatorName);
    m_loggedIn = true;
    accept();
}

void TLoginF::Bazy() {
    if (!ChooseLocation || !ChooseLocation(this))
        return;
    // The window stays active: the chosen database's first operator stays selected.
    if (!Prepare() || !HasOperators())
        reject();
}

bool Login(QWidget* owner) {
    TLoginF form(owner);
    if (!form.Prepare() || !form.Activate())
        return false;
    const int result = ui::execModal(form);
    return result == QDialog::Accepted && form.LoggedIn();
}
