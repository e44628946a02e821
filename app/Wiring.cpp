#include "app/Wiring.h"

#include "app/About.h"
#include "app/MainF.h"
#include "store/dm1.h"
#include "ui/Interaction.h"

void WireMainWindow(TMainF& window, TDM& dm) {
    // Until the login window is wired, the start-up only connects.
    window.Login = [&dm] { return dm.PrepareLoginConnection(); };
    window.SetActionHandler(QStringLiteral("actAbout"), [&window] {
        TAboutF about(&window);
        ui::execModal(about);
    });
}
