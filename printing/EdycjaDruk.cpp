#include "printing/EdycjaDruk.h"

#include "data/CodePages.h"

#include "ui/Interaction.h"

#include <QAction>
#include <QFile>
#include <QFontDatabase>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringDecoder>

TEdycjaDrukF::TEdycjaDrukF(QWidget* owner) : TDialogTemplateF(owner) {
    setObjectName(QStringLiteral("TEdycjaDrukF"));
    setWindowTitle(QStringLiteral("Wzorzec wydruku"));
    edNazwa = new QLineEdit(this);
    edNazwa->setObjectName(QStringLiteral("edNazwa"));
    edNazwa->setMaxLength(30);
    auto* label = new QLabel(QStringLiteral("&Nazwa "), this);
    label->setBuddy(edNazwa);
    auto* form = new QFormLayout;
    form->addRow(label, edNazwa);
    Body()->addLayout(form);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    QFont fixed(QStringLiteral("Courier New"));
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setFixedPitch(true);
    Memo1->setFont(fixed);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Body()->addWidget(Memo1, 1);

    actOtworz = new QAction(QStringLiteral("Otwórz z pliku"), this);
    actOtworz->setObjectName(QStringLiteral("actOtworz"));
    actOtworz->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    addAction(actOtworz);
    connect(actOtworz, &QAction::triggered, this, [this] {
        const QString path = ui::openFileName(this, QStringLiteral("Wzorce wydruku"));
        if (!path.isEmpty())
            LoadFile(path);
    });
    auto* open = new QPushButton(actOtworz->text(), this);
    connect(open, &QPushButton::clicked, actOtworz, &QAction::trigger);
    Buttons()->insertWidget(0, open);
    resize(1000, 640);
}

bool TEdycjaDrukF::LoadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowError(QStringLiteral("Nie można otworzyć pliku ") + path, file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        // Templates written on the old system are Windows-1250 text.
        text = FromWin1250(bytes);
    }
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Memo1->setPlainText(text);
    return true;
}
