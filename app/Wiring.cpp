#include "app/Wiring.h"

#include "app/About.h"
#include "app/KreatorUstawien.h"
#include "app/ListaBaz.h"
#include "app/MainF.h"
#include "documents/DokumentWybor.h"
#include "documents/ListaDfdo.h"
#include "documents/ListaDokumentow.h"
#include "fiscal/Fiscalization.h"
#include "masterdata/ListaFirm.h"
#include "masterdata/ListaKartotek.h"
#include "masterdata/ListaMagazynow.h"
#include "operators/Login.h"
#include "operators/Password.h"
#include "operators/UzytkownikLista.h"
#include "payments/Platnosc.h"
#include "settings/DlgData.h"
#include "settings/Konfiguracja.h"
#include "reports/RapPlatnosci.h"
#include "reports/rapKartotek.h"
#include "reports/rapRejestr.h"
#include "store/Administracja.h"
#include "store/Patches.h"
#include "store/dm1.h"
#include "transfer/MMPrzelew.h"
#include "ui/Interaction.h"

#include <functional>

namespace {

// Opens a modal window of type W owned by the main window, set up by `setup` first.
template <typename W>
void openModal(TMainF& window, const std::function<void(W&)>& setup = {}) {
    W dialog(&window);
    if (setup)
        setup(dialog);
    ui::execModal(dialog);
}

} // namespace

void WireMainWindow(TMainF& window, TDM& dm) {
    // Start-up and operators.
    dm.RunSetupWizard = [&window] { return TKreatorUstawienF::Run(&window); };
    TLoginF::ChooseLocation = &TListaBazF::Choose;
    window.Login = [&window] { return Login(&window); };
    window.RunUpgrades = [&dm] { return RunUpgrades(dm); };
    window.SetActionHandler(QStringLiteral("actZmianahasla"), [&window] { TPassword::ChangePassword(&window); });
    window.SetActionHandler(QStringLiteral("actUzytkownicy"), [&window] { TUzytkownikListaF::Open(&window); });
    window.SetActionHandler(QStringLiteral("actListaBaz"), [&window] {
        if (TListaBazF::Choose(&window) && !Login(&window))
            window.close();
    });
    window.SetActionHandler(QStringLiteral("actAktualBazy"), [&window, &dm] {
        if (RunUpgrades(dm))
            window.close();
    });
    window.SetActionHandler(QStringLiteral("actAbout"), [&window] { openModal<TAboutF>(window); });
    window.SetActionHandler(QStringLiteral("actAdministracja"), [&window, &dm] {
        TAdministracjaF administration(dm, &window);
        ui::execModal(administration);
    });

    // Settings and the working date.
    window.SetActionHandler(QStringLiteral("actKonfiguracja"), [&window] { openModal<TFKonfiguracja>(window); });
    window.SetActionHandler(QStringLiteral("actData"), [&window] { TDlgDataF::ChangeWorkingDate(&window); });

    // Master data.
    window.SetActionHandler(QStringLiteral("actListaKlientow"), [&window] { openModal<TListaFirmF>(window); });
    window.SetActionHandler(QStringLiteral("actListaKartotek"), [&window] { openModal<TListaKartotekF>(window); });
    window.SetActionHandler(QStringLiteral("actMagazyny"), [&window] { openModal<TListaMagazynowF>(window); });

    // Sales documents: "Sprzedaż" offers the sales types.
    window.SetActionHandler(QStringLiteral("actDokumenty"), [&window] {
        openModal<TDokumentWyborF>(window, [](TDokumentWyborF& choice) { choice.Filter = QStringLiteral("R"); });
    });
    window.SetActionHandler(QStringLiteral("actDefDok"), [&window] { openModal<TListaDfdoF>(window); });
    window.SetActionHandler(QStringLiteral("actListaDok"), [&window] { openModal<TListaDokumentowF>(window); });
    TListaDokumentowF::OpenPayments = [](int docId, QWidget* owner) { TPlatnoscF::Open(docId, owner); };

    // Fiscal printer; the settings window's "Kliknij tutaj" prints the same report.
    window.SetActionHandler(QStringLiteral("actFiskRap"), [&dm] { PrintDailyReport(dm); });
    TFKonfiguracja::PrintDailyReport = [](QWidget*) { PrintDailyReport(*TDM::instance()); };

    // Bank transfer forms.
    window.SetActionHandler(QStringLiteral("actPrzelew"), [&window] { openModal<TMMPrzelewF>(window); });

    // Reports: each action opens its report's dialog in its kind or mode.
    const std::pair<const char*, int> salesReports[] = {
        {"actRejSpr", 2}, {"actrapSprzedazy", 0}, {"actRapRachunkow", 1}, {"actrapWewnetrzne", 4}};
    for (const auto& [name, kind] : salesReports)
        window.SetActionHandler(QString::fromLatin1(name), [&window, kind = kind] {
            openModal<TrapRejestrF>(window, [kind](TrapRejestrF& dialog) { dialog.SetReportKind(kind); });
        });
    const std::pair<const char*, bool> paymentReports[] = {{"actRapPlatnosci", false},
                                                           {"rapSumaFormPlatnosci", true}};
    for (const auto& [name, sums] : paymentReports)
        window.SetActionHandler(QString::fromLatin1(name), [&window, sums = sums] {
            openModal<TRapPlatnosciF>(window, [sums](TRapPlatnosciF& dialog) { dialog.SumMode = sums; });
        });
    const std::pair<const char*, int> stockReports[] = {{"actRapKartoteki", 0}, {"actKartotekiRazem", 1}};
    for (const auto& [name, mode] : stockReports)
        window.SetActionHandler(QString::fromLatin1(name), [&window, mode = mode] {
            openModal<TrapKartotekF>(window, [mode](TrapKartotekF& dialog) { dialog.Mode = mode; });
        });
}
