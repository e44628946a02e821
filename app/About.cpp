#include "app/About.h"

#include "app/MainF.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TAboutF::TAboutF(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TAboutF"));
    setWindowTitle(QStringLiteral("Tavo - informacje"));
    auto* product = new QLabel(QStringLiteral("Tavo"), this);
    QFont big = product->font();
    big.setPointSize(big.pointSize() * 3);
    big.setBold(true);
    product->setFont(big);
    product->setAlignment(Qt::AlignCenter);
    lblVersion = new QLabel(QStringLiteral("Wersja ") + TMainF::Version(), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setAlignment(Qt::AlignCenter);
    auto* rights = new QLabel(QStringLiteral("Program do fakturowania i sprzedaży dla małych firm.\n"
                                             "Wszelkie prawa zastrzeżone © Quelmar."),
                              this);
    rights->setAlignment(Qt::AlignCenter);
    auto* legal = new QLabel(QStringLiteral("Program jest chroniony prawem autorskim. Kopiowanie i "
                                            "rozpowszechnianie bez zgody producenta jest zabronione."),
                             this);
    legal->setWordWrap(true);
    legal->setAlignment(Qt::AlignCenter);
    auto* contact = new QLabel(QStringLiteral("Quelmar\nul. Przykładowa 1\n00-001 Warszawa"), this);
    contact->setAlignment(Qt::AlignCenter);

    actZamknij = new QAction(QStringLiteral("Zamknij"), this);
    actZamknij->setObjectName(QStringLiteral("actZamknij"));
    actZamknij->setShortcut(QKeySequence(Qt::Key_Escape));
    addAction(actZamknij);
    connect(actZamknij, &QAction::triggered, this, &QDialog::accept);
    auto* close = new QPushButton(actZamknij->text(), this);
    close->setDefault(true);
    connect(close, &QPushButton::clicked, actZamknij, &QAction::trigger);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(product);
    layout->addWidget(lblVersion);
    layout->addSpacing(12);
    layout->addWidget(rights);
    layout->addWidget(legal);
    layout->addSpacing(12);
    layout->addWidget(contact);
    layout->addWidget(close, 0, Qt::AlignCenter);
}
