#pragma once

#include <QDialog>
#include <QStringList>

class QPushButton;
class QTextEdit;

// "Informacja": a short read-only text in a fixed-pitch font, sized to its content, which can be
// printed through the text print engine.
class TMemoF : public QDialog {
    Q_OBJECT
public:
    explicit TMemoF(QWidget* parent = nullptr);

    void SetCaption(const QString& caption) { m_caption = caption; }
    QString Caption() const { return m_caption; }
    void AddLine(const QString& text);
    // Appends a line and makes exactly that line bold.
    void AddBoldLine(const QString& text);
    QStringList Lines() const;

    // The template of the printout: the lines under the caption as a header, with the page
    // number at the foot of every page.
    QStringList PrintTemplate() const;
    // "Wydruk": asks for copies and prints them.
    void Print();

    QTextEdit* Memo = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnWydruk = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FitToContent();

    QString m_caption = QStringLiteral("Informacja");
    bool m_hasLines = false;
};
