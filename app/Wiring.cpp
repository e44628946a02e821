#include "app/Wiring.h"

#include "app/About.h"
#include "app/MainF.h"
#include "masterdata/ListaFirm.h"
#include "masterdata/ListaKartotek.h"
#include "masterdata/ListaMagazynow.h"
#include "store/dm1.h"
#include "ui/Interaction.h"

void WireMainWindow(TMainF& window, TDM& dm) {
    // Until the login window is wired, the start-up only connects.
    window.Login = [&dm] { return dm.PrepareLoginConnection(); };
    window.SetActionHandler(QStringLiteral("actAbout"), [&window] {
        TAboutF about(&window);
        ui::execModal(about);
    });
    window.SetActionHandler(QStringLiteral("actListaKlientow"), [&window] {
        TListaFirmF list(&window);
        ui::execModal(list);
    });
    window.SetActionHandler(QStringLiteral("actListaKartotek"), [&window] {
        TListaKartotekF list(&window);
        ui::execModal(list);
    });
    window.SetActionHandler(QStringLiteral("actMagazyny"), [&window] {
        TListaMagazynowF list(&window);
        ui::execModal(list);
    });
}
