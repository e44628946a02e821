#pragma once

#include "lists/DialogTemplate.h"

#include <optional>

class NumberEdit;

// "Numer": a new number for a document or a payment. The caller presets the field and reads it
// back; whether another document or payment has the number is the caller's (and the
// database's) business. OK refuses a number the number text cannot hold.
class TEdycjaNumeruF : public TDialogTemplateF {
    Q_OBJECT
public:
    explicit TEdycjaNumeruF(QWidget* owner = nullptr);

    // The widest number the number text of documents and payments holds (six digits).
    static constexpr int LargestNumber = 999999;

    NumberEdit* edNumer = nullptr; // "Wprowadź nowy numer"

    // Runs the editor preset with `number`: the number entered, nothing when cancelled.
    static std::optional<int> Ask(int number, QWidget* owner = nullptr);

protected:
    void Activated() override;
    void OkExecute() override;
};
