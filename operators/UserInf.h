#pragma once

#include <QString>

// "user.inf" beside the program: lines name=value; "user_name_def" is the operator chosen at
// the last login attempt on this workstation.
namespace UserInf {

QString FilePath(); // program folder + "user.inf"
// The remembered operator name; empty when the file or the line is missing.
QString Remembered(const QString& path);
// Sets "user_name_def" and keeps every other line as it is; creates the file with that one line
// when it does not exist. False when the file cannot be written.
bool Remember(const QString& path, const QString& name);

} // namespace UserInf
