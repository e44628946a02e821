#include "printing/Memo.h"

#include "printing/Druk.h"
#include "printing/DrukUstawieniaPod.h"
#include "printing/PrintSettings.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

TMemoF::TMemoF(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TMemoF"));
    setWindowTitle(m_caption);
    Memo = new QTextEdit(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setReadOnly(true);
    Memo->setLineWrapMode(QTextEdit::NoWrap);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo->setTabChangesFocus(false);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    Memo->setFont(font);
    Memo->setAccessibleName(QStringLiteral("Informacja"));

    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnWydruk = new QPushButton(QStringLiteral("Wydruk"), this);
    btnWydruk->setObjectName(QStringLiteral("btnWydruk"));
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnWydruk, &QPushButton::clicked, this, &TMemoF::Print);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnWydruk);
    buttons->addWidget(btnOK);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Memo);
    layout->addLayout(buttons);
}

void TMemoF::AddLine(const QString& text) {
    QTextCursor cursor(Memo->document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat regular;
    regular.setFontWeight(QFont::Normal);
    if (Memo->document()->isEmpty() && Memo->document()->blockCount() == 1 && !m_hasLines)
        cursor.insertText(text, regular);
    else
        cursor.insertText(QStringLiteral("\n") + text, regular);
    m_hasLines = true;
}

void TMemoF::AddBoldLine(const QString& text) {
    AddLine(text);
    QTextCursor cursor(Memo->document()->lastBlock());
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    cursor.mergeCharFormat(bold);
}

QStringList TMemoF::Lines() const {
    QStringList lines;
    if (!m_hasLines)
        return lines;
    for (QTextBlock block = Memo->document()->begin(); block.isValid(); block = block.next())
        lines << block.text();
    return lines;
}

QStringList TMemoF::PrintTemplate() const {
    QStringList t;
    t << QStringLiteral("<Tresc KoniecStrony=\"s1,n1\" KoniecDokumentu=\"s1,s2,n1,n2\">")
      << QStringLiteral("<h3>");
    for (const QString& line : Lines())
        t << (line.trimmed().isEmpty() ? QStringLiteral(" ") : line);
    t << QStringLiteral("<\\Tresc>") << QStringLiteral("<stp1>")
      << QStringLiteral("<h2>") + QString(61, QLatin1Char(' ')) + QStringLiteral("Strona [strona] z [stronaz]")
      << QStringLiteral("<\\STP1>") << QStringLiteral("<NAG1>") << QStringLiteral("<H2>~Tytul")
      << QStringLiteral(" ") << QStringLiteral("<\\NAG1>");
    return t;
}

void TMemoF::Print() {
    const std::optional<int> copies = printing::askCopies(this);
    if (!copies)
        return;
    const PrintSettings& settings = printing::currentPrintSettings();
    TDrukR engine;
    engine.FooterText = printing::standardFooterText();
    engine.FooterOff = false;
    engine.SetJobTitle(m_caption);
    printing::applyPrintSettings(engine, settings);
    engine.SummaryMode = -1;
    engine.OwnerForm = this;
    engine.Variables.Set(QStringLiteral("Tytul"), m_caption.trimmed());
    engine.Template = PrintTemplate();
    if (!engine.Compose())
        return;
    for (int copy = 0; copy < *copies; ++copy)
        engine.PrintOut();
}

void TMemoF::showEvent(QShowEvent* event) {
    setWindowTitle(m_caption);
    FitToContent();
    QDialog::showEvent(event);
}

void TMemoF::FitToContent() {
    setFont(Memo->font());
    const QFontMetrics metrics(Memo->font());
    int width = 0;
    const QStringList lines = Lines();
    for (const QString& line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    width += 10;
    const int lineHeight = metrics.height();
    const QScreen* screen = this->screen();
    const int desktop = screen ? screen->availableGeometry().height() : 768;
    int height = std::min(static_cast<int>(lines.size()) * lineHeight + 10, desktop * 3 / 4) +
                 btnOK->sizeHint().height();
    height = height >= 20 ? height + 60 : 80;
    resize(width + 20, height);
    if (QWidget* owner = parentWidget())
        move(owner->geometry().center() - rect().center());
}
