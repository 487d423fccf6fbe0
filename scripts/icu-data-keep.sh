#!/usr/bin/env bash
# Reads the item names of ICU's data archive (`icupkg -l`) and prints those the browser build
# leaves out. The game asks ICU for the available locales, canonical forms and likely subtags,
# the English names of languages and regions, and Japanese line breaks; everything else
# (collation, time zones, currencies, units, transliteration, converters, word-break models,
# other locales' own data and names) is dropped. The locales' index stays whole, so the list
# of available locales is the desktop's.
set -euo pipefail
# A locale's own file: "de.res", "zh_Hant_TW.res"; root, English and Japanese stay.
locale_file='^([a-z]{2,3})(_[A-Za-z0-9]+)*\.res$'
while read -r item; do
  case "$item" in
    coll/*|zone/*|curr/*|unit/*|rbnf/*|translit/*) echo "$item"; continue ;;
    brkitr/*model*) echo "$item"; continue ;;
    *.cnv|*.spp|confusables*.cfu|unames.icu) echo "$item"; continue ;;
  esac
  base=${item##*/}
  case "$base" in root.res|en.res|ja.res|res_index.res|pool.res) continue ;; esac
  case "$item" in
    lang/*|region/*) [[ $base =~ $locale_file ]] && echo "$item" ;;
    */*) ;;
    *) [[ $base =~ $locale_file ]] && echo "$item" ;;
  esac
done
exit 0
