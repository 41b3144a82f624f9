# The user guide shipped with the program, made from the README's parts marked
#   <!-- guide:all -->, <!-- guide:linux --> or <!-- guide:windows -->
# up to the next <!-- /guide -->: those for every system and for `os`.
# Pictures are left out and code blocks indented, so it reads as plain text.
# The README names the 32-bit Windows downloads; `downloads` (win64) names
# those of the build the guide ships in instead.
# Usage: awk -v os=linux|windows -v title="Kestrova 1.4.2" [-v eol=crlf] [-v downloads=win64]
#        -f make_guide.awk README.md
BEGIN {
  end_of_line = (eol == "crlf") ? "\r\n" : "\n"
  printf "%s user guide%s%s", title, end_of_line, end_of_line
  taking = 0
  in_code = 0
  blank = 1
}
{ sub(/\r$/, "") }
/^<!-- guide:[a-z]+ -->$/ {
  part = $0
  sub(/^<!-- guide:/, "", part)
  sub(/ -->$/, "", part)
  taking = (part == "all" || part == os)
  # One blank line between parts, however the marks fall.
  if (taking && !blank) {
    printf "%s", end_of_line
    blank = 1
  }
  next
}
/^<!-- \/guide -->$/ { taking = 0; next }
!taking { next }
/^```/ { in_code = !in_code; next }
/^ *!\[[^]]*\]\([^)]*\)$/ { next }
{
  line = in_code ? "    " $0 : $0
  if (downloads != "") {
    gsub(/-win32-setup\.exe/, "-" downloads "-setup.exe", line)
    gsub(/-win32\.zip/, "-" downloads ".zip", line)
  }
  if (line == "") {
    if (blank) next
    blank = 1
  } else {
    blank = 0
  }
  printf "%s%s", line, end_of_line
}
