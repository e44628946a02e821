#pragma once

#include <QDialog>
#include <QHash>

#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QStackedWidget;
class QTreeWidget;
class TDBGrSQLSor;
class TSlownikF;
class TStawkiFiskalne;

// "Konfiguracja": the firm's own data and the program's switches (configuration rows of the
// database), the fiscal printer of this workstation (local settings) with the fiscal letters of
// the VAT rates, the print settings file and the payment demand letter's template. A tree on the
// left chooses the page shown.
class TFKonfiguracja : public QDialog {
    Q_OBJECT
public:
    explicit TFKonfiguracja(QWidget* owner = nullptr);
    ~TFKonfiguracja() override;

    // Prints the daily fiscal report; given by the program when the fiscal printers are there.
    static std::function<void(QWidget*)> PrintDailyReport;
    // The copy of the payment demand letter's template shipped with the program, which
    // replaces a missing one (reports::DemandTemplatePath) before it is edited.
    static QString ShippedDemandTemplatePath();
    // "COM1" to "COM11" and the serial devices of this computer.
    static QStringList PortNames();

    // Pages and the tree that chooses them.
    QTreeWidget* tvStrony = nullptr;
    QStackedWidget* pcStrony = nullptr;
    void ShowPage(const QString& pageName);

    // Controls of text and flag settings by configuration id.
    QHash<int, QWidget*> TextControls;
    QHash<int, QCheckBox*> FlagControls;
    QLineEdit* edNIP_1 = nullptr;
    QLineEdit* edKP = nullptr;
    QComboBox* edFormaPlatnosci = nullptr;
    QRadioButton* rbNRoczna = nullptr;
    QRadioButton* rbNMiesieczna = nullptr;
    QRadioButton* rbNrMM = nullptr;
    QRadioButton* rbNrRok = nullptr;
    QComboBox* cbFiskTyp = nullptr;
    QComboBox* cbFiskPort = nullptr;
    QCheckBox* cbFiskWyjsc = nullptr;
    TDBGrSQLSor* Grid = nullptr;
    TStawkiFiskalne* Stawki = nullptr;
    TSlownikF* Slownik = nullptr;

    QAction* actZatwierdz = nullptr;
    QAction* actZamknij = nullptr;
    QAction* actSaveall = nullptr;
    QAction* actwlaswydr = nullptr;
    QAction* actFiskStawak = nullptr;

    // The actions' and buttons' behaviour, callable by tests. After a failed load nothing is
    // saved (OK and "Zapisz ustawienia" are off): the window would store what it could not read.
    void LoadSettings();
    bool SaveSettings();
    void PrintSettings();
    void EditFiscalLetter();
    void ConvertVat2011();
    void EditDemandTemplate();
    void DailyReport();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* NewPage(const char* name, const QString& caption, int level);
    void BuildBasicPage();
    void BuildAddressPage();
    void BuildGeneralPage();
    void BuildSalesPage();
    void BuildFiscalPage();
    void BuildUpdatesPage();
    void BuildPaymentsPage();
    void BuildTree();
    QLineEdit* NewTextSetting(QWidget* page, const char* name, int id, int maxLength);
    QCheckBox* NewFlagSetting(QWidget* page, const char* name, const QString& caption, int id);
    void SelectPort(const QString& port);

    bool m_loaded = false;
    bool m_saveable = false;
};
