#include "masterdata/Slownik.h"

#include "lists/GridLink.h"
#include "lists/NamedAction.h"

#include "data/DatasetModel.h"
#include "lists/GridSearch.h"
#include "masterdata/MasterRules.h"
#include "store/dm1.h"
#include "ui/Interaction.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const char* const TagProperty = "tag";

// The longest text a list takes; a list without a maximum takes what the table column holds.
int maxLengthOf(const QComboBox* list) {
    const int length =
        list->isEditable() && list->lineEdit() ? list->lineEdit()->maxLength() : 32767;
    return length >= 32767 ? 100 : length;
}

// Refills a list's items, keeping what it shows.
void setItems(QComboBox* list, const QStringList& items) {
    const QString shown = list->currentText();
    list->clear();
    list->addItems(items);
    if (list->isEditable())
        list->setEditText(shown);
    else
        list->setCurrentIndex(list->findText(shown));
}

} // namespace

void SetDictionaryTag(QComboBox* list, int tag) {
    list->setProperty(TagProperty, tag);
}

int DictionaryTag(const QObject* object) {
    return object ? object->property(TagProperty).toInt() : 0;
}

QList<QComboBox*> DictionaryLists(QWidget* form) {
    QList<QComboBox*> lists;
    if (!form)
        return lists;
    for (QComboBox* list : form->findChildren<QComboBox*>())
        if (DictionaryTag(list) >= 1)
            lists << list;
    return lists;
}

TSlownikF::TSlownikF(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TSlownikF"));
    setWindowTitle(QStringLiteral("Słownik"));
    TDM* dm = TDM::instance();
    IBTSlownik = std::make_unique<fb::Transaction>(dm->DB);

    ibqSlownik = new TWIbQuery(dm->DB, *IBTSlownik, this);
    ibqSlownik->SetName(QStringLiteral("ibqSlownik"));
    // The grid's columns in their order: the entry, then its dictionary number.
    ibqSlownik->AddSqlLine(QStringLiteral("select TEKST, TAG, ID, TYP from km_slow"));
    ibqSlownik->AddSqlLine(QStringLiteral("where tag=:tag"));
    ibqSlownik->AddSqlLine(QStringLiteral("order by tekst"));
    ibqSlownik->FieldSettings(QStringLiteral("TEKST"))->SetDisplayLabel(QStringLiteral("Tekst"));
    ibqSlownik->FieldSettings(QStringLiteral("TAG"))->SetDisplayLabel(QStringLiteral("TAG"));
    ibqSlownik->FieldSettings(QStringLiteral("ID"))->SetVisible(false);
    ibqSlownik->FieldSettings(QStringLiteral("TYP"))->SetVisible(false);
    IBUpdateSlownik = new TWupdateSQL(this);
    IBUpdateSlownik->setObjectName(QStringLiteral("IBUpdateSlownik"));
    IBUpdateSlownik->InsertSQL = {
        QStringLiteral("insert into km_slow"), QStringLiteral("  (ID, TAG, TYP, TEKST)"),
        QStringLiteral("values"), QStringLiteral("  (:ID, :TAG, :TYP, :TEKST)")};
    IBUpdateSlownik->ModifySQL = {
        QStringLiteral("update km_slow"), QStringLiteral("set"),
        QStringLiteral("  ID = :ID,"),    QStringLiteral("  TAG = :TAG,"),
        QStringLiteral("  TYP = :TYP,"),  QStringLiteral("  TEKST = :TEKST"),
        QStringLiteral("where"),          QStringLiteral("  ID = :OLD_ID")};
    IBUpdateSlownik->DeleteSQL = {QStringLiteral("delete from km_slow"), QStringLiteral("where"),
                                  QStringLiteral("  ID = :OLD_ID")};
    ibqSlownik->SetUpdateObject(IBUpdateSlownik);

    ibq = new TWIbQuery(dm->DB, *IBTSlownik, this);
    ibq->SetName(QStringLiteral("ibq"));

    actZamknij =
        NewAction(this, "actZamknij", QStringLiteral("Zamknij"), {QKeySequence(Qt::Key_Escape)});
    actDopisz =
        NewAction(this, "actDopisz", QStringLiteral("Dopisz"), {QKeySequence(Qt::Key_Insert)});
    actPopraw = NewAction(
        this, "actPopraw", QStringLiteral("Popraw"),
        {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    actUsun = NewAction(this, "actUsun", QStringLiteral("Usuń"), {QKeySequence(Qt::Key_Delete)});
    actSzukaj = NewAction(this, "actSzukaj", QStringLiteral("Szukaj"),
                           {QKeySequence(Qt::CTRL | Qt::Key_F)});
    actSzukajDalej =
        NewAction(this, "actSzukajDalej", QStringLiteral("Szukaj cd"), {QKeySequence(Qt::Key_F3)});
    actWybierz = NewAction(this, "actWybierz", QStringLiteral("Wybierz"),
                            {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    connect(actZamknij, &QAction::triggered, this, &QDialog::reject);
    connect(actDopisz, &QAction::triggered, this, &TSlownikF::Add);
    connect(actPopraw, &QAction::triggered, this, &TSlownikF::Change);
    connect(actUsun, &QAction::triggered, this, &TSlownikF::Remove);
    connect(actSzukaj, &QAction::triggered, this, [this] { SearchInGrid(Grid, true); });
    connect(actSzukajDalej, &QAction::triggered, this, [this] { SearchInGrid(Grid, false); });
    connect(actWybierz, &QAction::triggered, this, &QDialog::accept);

    SetEditIcons(actDopisz, actPopraw, actUsun);
    actSzukaj->setIcon(StandardIcon(QStyle::SP_FileDialogContentsView));
    actSzukajDalej->setIcon(StandardIcon(QStyle::SP_ArrowForward));
    actWybierz->setIcon(StandardIcon(QStyle::SP_DialogApplyButton));

    MainMenu = new QMenuBar(this);
    QMenu* menuSlownik = MainMenu->addMenu(QStringLiteral("Słownik"));
    menuSlownik->addActions({actDopisz, actPopraw, actUsun});
    QMenu* menuLista = MainMenu->addMenu(QStringLiteral("Lista"));
    menuLista->addAction(actSzukaj);
    QAction* searchOn = menuLista->addAction(QStringLiteral("Szukaj dalej"));
    searchOn->setShortcut(actSzukajDalej->shortcut());
    searchOn->setShortcutContext(Qt::WidgetShortcut); // the action itself takes F3
    connect(searchOn, &QAction::triggered, actSzukajDalej, &QAction::trigger);

    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ToolBar->addActions({actDopisz, actPopraw, actUsun});
    ToolBar->addSeparator();
    ToolBar->addActions({actSzukaj, actSzukajDalej});
    ToolBar->addSeparator();
    ToolBar->addAction(actWybierz);

    DSSlownik = new DatasetModel(ibqSlownik, this);
    DSSlownik->setMarksShown(false);
    Grid = new QTableView(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setModel(DSSlownik);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->verticalHeader()->setDefaultSectionSize(Grid->fontMetrics().height() + 6);
    Grid->horizontalHeader()->setStretchLastSection(true);
    connect(Grid, &QTableView::doubleClicked, actWybierz, &QAction::trigger);
    new GridLink(Grid, DSSlownik);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(MainMenu);
    layout->addWidget(ToolBar);
    layout->addWidget(Grid, 1);
    resize(420, 460);
}

TSlownikF::~TSlownikF() {
    // The queries go before their transaction.
    delete ibqSlownik;
    delete ibq;
    try {
        if (IBTSlownik->isActive())
            IBTSlownik->commit();
    } catch (const std::exception&) {
    }
}

void TSlownikF::OpenDictionary(int tag) {
    ibqSlownik->Close();
    ibqSlownik->SetParam(QStringLiteral("tag"), tag);
    ibqSlownik->OpenWithWaitCursor();
}

QStringList TSlownikF::Entries() {
    QStringList texts;
    ibqSlownik->FetchAll();
    const int field = ibqSlownik->FieldByName(QStringLiteral("TEKST"))->Index();
    for (int row = 0; row < ibqSlownik->RecordCount(); ++row)
        texts << ibqSlownik->ValueAt(row, field).toString();
    return texts;
}

void TSlownikF::FillDictionaryLists(QWidget* form) {
    for (QComboBox* list : DictionaryLists(form)) {
        try {
            OpenDictionary(DictionaryTag(list));
            const QStringList texts = Entries();
            ibqSlownik->Close();
            setItems(list, texts);
        } catch (const std::exception&) {
            // A list that cannot be filled stays as it is; the others are still filled.
            ibqSlownik->Close();
        }
    }
}

int TSlownikF::ChooseFromDictionary(int tag, QWidget* form) {
    m_tag = tag;
    m_maxLength = 100;
    for (QComboBox* list : DictionaryLists(form)) {
        if (DictionaryTag(list) != tag)
            continue;
        m_maxLength = maxLengthOf(list);
        if (list->isEnabled() && list->focusPolicy() != Qt::NoFocus)
            list->setFocus();
        break;
    }
    try {
        OpenDictionary(tag);
    } catch (const std::exception& error) {
        ShowError(QStringLiteral("Błąd słownika"), ErrorText(error));
        return QDialog::Rejected;
    }
    m_modified = false;
    Grid->setFocus();
    const int result = ui::execModal(*this);

    QString chosen;
    bool haveChoice = false;
    if (result == QDialog::Accepted && ibqSlownik->Active() && !ibqSlownik->IsEmpty()) {
        chosen = ibqSlownik->FieldByName(QStringLiteral("TEKST"))->AsString();
        haveChoice = true;
    }
    if (m_modified) {
        try {
            OpenDictionary(tag);
            const QStringList texts = Entries();
            for (QComboBox* list : DictionaryLists(form))
                if (DictionaryTag(list) == tag)
                    setItems(list, texts);
        } catch (const std::exception& error) {
            ShowError(QStringLiteral("Błąd słownika"), ErrorText(error));
        }
    }
    if (haveChoice && form) {
        QWidget* focused = form->focusWidget();
        QComboBox* list = qobject_cast<QComboBox*>(focused);
        if (!list && focused)
            list = qobject_cast<QComboBox*>(focused->parentWidget()); // an editable list's line
        if (list && !list->isEditable()) {
            const QString text = chosen.trimmed();
            int index = list->findText(text);
            if (index < 0) {
                list->addItem(text);
                index = list->count() - 1;
            }
            list->setCurrentIndex(index);
        } else if (list) {
            list->setEditText(chosen);
        } else if (auto* edit = qobject_cast<QLineEdit*>(focused)) {
            edit->setText(chosen);
        }
    }
    return result;
}

void TSlownikF::Add() {
    const std::optional<QString> typed = ui::inputText(
        this, QStringLiteral("Dopisz"), QStringLiteral("Dopisz do słownika"), QString());
    if (!typed)
        return;
    try {
        if (!ibqSlownik->Active())
            OpenDictionary(m_tag);
        const int id = TDM::instance()->NextGenValue(QStringLiteral("gen_km_slowid"));
        ibqSlownik->Append();
        ibqSlownik->FieldByName(QStringLiteral("ID"))->SetValue(id);
        ibqSlownik->FieldByName(QStringLiteral("TEKST"))->SetValue(typed->left(m_maxLength));
        ibqSlownik->FieldByName(QStringLiteral("TAG"))->SetValue(m_tag);
        ibqSlownik->FieldByName(QStringLiteral("TYP"))->SetValue(DictionaryName(m_tag));
        ibqSlownik->Post();
        IBTSlownik->commitRetaining();
        m_modified = true;
    } catch (const std::exception& error) {
        ibqSlownik->CancelPendingChange();
        ShowError(QStringLiteral("Błąd słownika"), ErrorText(error));
    }
}

void TSlownikF::Change() {
    if (!ibqSlownik->Active() || ibqSlownik->IsEmpty())
        return;
    const QString current = ibqSlownik->FieldByName(QStringLiteral("TEKST"))->AsString();
    const std::optional<QString> typed =
        ui::inputText(this, QStringLiteral("Popraw"), QStringLiteral("Popraw"), current);
    if (!typed)
        return;
    try {
        ibqSlownik->Edit();
        ibqSlownik->FieldByName(QStringLiteral("TEKST"))->SetValue(typed->left(m_maxLength));
        ibqSlownik->Post();
        IBTSlownik->commitRetaining();
        m_modified = true;
    } catch (const std::exception& error) {
        ibqSlownik->CancelPendingChange();
        ShowError(QStringLiteral("Błąd słownika"), ErrorText(error));
    }
}

void TSlownikF::Remove() {
    if (!ibqSlownik->Active() || ibqSlownik->IsEmpty())
        return;
    const QString text = ibqSlownik->FieldByName(QStringLiteral("TEKST"))->AsString();
    if (!AskYesNo(QStringLiteral("Usunąć z listy słownika: \r\n") + text))
        return;
    try {
        ibqSlownik->Delete();
        m_modified = true;
        IBTSlownik->commitRetaining();
    } catch (const std::exception& error) {
        IBTSlownik->rollbackRetaining();
        ShowError(QStringLiteral("Błąd słownika"), ErrorText(error));
    }
}

void TSlownikF::SaveTypedTexts(QWidget* form) {
    for (QComboBox* list : DictionaryLists(form)) {
        const int tag = DictionaryTag(list);
        const QString text = list->currentText();
        try {
            ibq->Close();
            ibq->ClearSql();
            ibq->AddSqlLine(QStringLiteral(
                "select count(id) as ilosc from km_slow where tag=:tag and tekst=:tekst"));
            ibq->SetParam(QStringLiteral("tag"), tag);
            ibq->SetParam(QStringLiteral("tekst"), text);
            ibq->Open();
            const int count = ibq->FieldByName(QStringLiteral("ILOSC"))->AsInteger();
            ibq->Close();
            if (count == 0) {
                ibq->ClearSql();
                ibq->AddSqlLine(QStringLiteral(
                    "insert into km_slow (id,tag,typ,tekst) values (0,:tag,:typ,:tekst)"));
                ibq->SetParam(QStringLiteral("typ"), DictionaryName(tag));
                ibq->ExecSQL();
            }
            IBTSlownik->commitRetaining();
        } catch (const std::exception& error) {
            ibq->Close();
            IBTSlownik->rollbackRetaining();
            ShowError(list->objectName() + QStringLiteral(" Błąd dopisania do słownika: "),
                      ErrorText(error));
        }
    }
}
