#!/bin/sh
# Fails when a text of the sources (those of the Windows program aside, which
# shows its texts as written) has no entry in a catalogue. The program's texts
# are the arguments of UiText::Own, and of InUserLanguage and Filled where a
# text is put in the user's language at once (the formats' lists); the
# browser page's are the arguments of its T.
# Usage: check-catalogs.sh XGETTEXT MSGCMP TEMPLATE
set -eu
xgettext=$1 msgcmp=$2 template=$3
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
sources=$(find common platform notes archive formats messages app command -name '*.cpp' -o -name '*.h' | grep -v win32 | sort)
"$xgettext" --from-code=UTF-8 -k -kOwn -kFilled -kInUserLanguage -L C++ -o "$template" $sources
"$xgettext" --from-code=UTF-8 -k -kT -L JavaScript -j -o "$template" web/page/page.js
for po in po/*.po; do
  "$msgcmp" "$po" "$template"
done
