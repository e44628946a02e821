#!/usr/bin/env bash
# Writes adresaci.dbf, the customer table of the older DOS program that the customer list
# imports, with shapelib's own tools (package "shapelib"). The texts are typed here in UTF-8 and
# written in the Mazovia code page, as that program kept them.
#   tests/masterdata/data/make_adresaci.sh [OUTPUT]
set -euo pipefail
out="${1:-$(dirname "$0")/adresaci.dbf}"

# UTF-8 Polish letters to their Mazovia bytes.
mazovia() {
    printf '%s' "$1" | sed \
        -e 's/ą/\x86/g' -e 's/ć/\x8d/g' -e 's/ę/\x91/g' -e 's/ł/\x92/g' -e 's/ń/\xa4/g' \
        -e 's/ó/\xa2/g' -e 's/ś/\x9e/g' -e 's/ź/\xa6/g' -e 's/ż/\xa7/g' \
        -e 's/Ą/\x8f/g' -e 's/Ć/\x95/g' -e 's/Ę/\x90/g' -e 's/Ł/\x9c/g' -e 's/Ń/\xa5/g' \
        -e 's/Ó/\xa3/g' -e 's/Ś/\x98/g' -e 's/Ź/\xa0/g' -e 's/Ż/\xa1/g'
}

add() {  # SKROT NAZWA ADRES NIP
    dbfadd "$out" "$(mazovia "$1")" "$(mazovia "$2")" "$(mazovia "$3")" "$4" "T" "" ""
}

rm -f "$out"
dbfcreate "$out" -s SKROT 26 -s NAZWA 65 -s ADRES 45 -s NIP 13 -s ZGODA 6 -s KONTO 11 -s NAZWA1 65
# A post code, "ul." and a street; Polish letters in every field but the tax number.
add "kowalski" "Jan Kowalski Usługi Ślusarskie" "00-950 Warszawa ul. Długa 5" "123-456-78-90"
# A city alone.
add "źółw" "Żółw sp. z o.o." "Warszawa" "5250001090"
# Two records whose symbol a customer already has, and the same symbol twice in the file.
add "abc" "Pierwszy duplikat" "80-001 Gdańsk ul,Morska 1" ""
add "abc" "Drugi duplikat" "80-001 Gdańsk" ""
add "nowy" "Nowy klient" "Łódź" ""
add "nowy" "Nowy klient bis" "Łódź" ""
# "UL" starting a word of the city, not a street.
add "ulan" "Ułan" "62-800 Kalisz Ulańska 3" ""
# No post code: the street starts at character 38 (the field ends at 45).
add "morze" "Port" "$(printf '%-37s%s' Gdynia 'Morska 8')" ""
# A long symbol and a name going on past 50 characters.
add "symbol-dluzszy-niz-15" "Przedsiębiorstwo Handlowo-Usługowe Wielkie Łąki Oddział Północ" "11-222 Ełk" ""
# The test's database refuses this name.
add "odrzucony" "ODRZUCONY" "" ""
