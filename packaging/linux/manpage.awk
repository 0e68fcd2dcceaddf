# The manual page of the kelvane command, made from its own help: the program's help (its
# "Usage:" line becomes the synopsis, each heading a section) followed by each command's help
# (a subsection each). An option or a command already described is not described again, nor
# a heading left with nothing under it.
# Input: the helps one after the other, each beginning with its "Usage: kelvane" line.
# Variables: version.

function escape(text) {
  gsub(/\\/, "\\e", text)
  gsub(/-/, "\\-", text)
  gsub(/"/, "\\(dq", text)
  if (text ~ /^[.']/) text = "\\&" text
  return text
}
function trimmed(text) {
  sub(/^ +/, "", text)
  sub(/ +$/, "", text)
  return text
}
# A heading is printed with the first thing under it.
function flush_heading() {
  if (heading_text == "") return
  print heading_text
  heading_text = ""
}
function blank_line() {
  if (!in_paragraph) return
  print ".PP"
  in_paragraph = 0
}

BEGIN {
  print ".TH KELVANE 1 \"\" \"kelvane " version "\" \"User Commands\""
  print ".nh"
  print ".SH NAME"
  print "kelvane \\- boot a virtual machine in QEMU from a real drive, such as a USB stick"
  helps = 0
  skipping = 0
  after_blank = 1
}

/^Usage: kelvane / {
  usage = substr($0, 8)
  ++helps
  if (helps == 1) {
    print ".SH SYNOPSIS"
    print ".B " escape(usage)
    print ".SH DESCRIPTION"
  } else {
    if (helps == 2) print ".SH \"COMMANDS IN DETAIL\""
    print ".SS \"" escape(usage) "\""
  }
  in_paragraph = 0
  skipping = 0
  heading_text = ""
  after_blank = 1
  next
}

/^$/ { blank_line(); skipping = 0; after_blank = 1; next }

# A heading, after a blank line: a section of the program's help, a label in a command's.
after_blank && /^[^ ].*:$/ {
  heading = substr($0, 1, length($0) - 1)
  if (helps == 1) {
    sub(/ \(.*$/, "", heading)
    heading_text = ".SH \"" toupper(escape(heading)) "\""
  } else {
    heading_text = ".PP\n.I \"" escape(heading) "\"\n.br"
  }
  in_paragraph = 0
  skipping = 0
  after_blank = 0
  next
}

{ after_blank = 0 }

# The further lines of an item's text.
/^      +[^ ]/ {
  if (!skipping) { flush_heading(); print escape(trimmed($0)) }
  next
}

# An item: an option, a command or an exit code, with its text after two blanks or more.
/^  [^ ]/ {
  line = substr($0, 3)
  gap = index(line, "  ")
  head = gap ? substr(line, 1, gap - 1) : line
  text = gap ? trimmed(substr(line, gap)) : ""
  skipping = (head in described)
  if (skipping) next
  described[head] = 1
  flush_heading()
  print ".TP"
  print ".B " escape(head)
  if (text != "") print escape(text)
  in_paragraph = 1
  next
}

{
  flush_heading()
  print escape($0)
  in_paragraph = 1
  skipping = 0
}

END {
  print ".SH FILES"
  print ".TP"
  print ".I ~/.config/kelvane/kelvane.vml, ~/.config/kelvane/kelvane.cfg"
  print "the entries and the settings, in the Windows program's format ($XDG_CONFIG_HOME/kelvane when it is set)"
  print ".TP"
  print ".I /usr/share/kelvane/Languages"
  print "the translations, for \\-\\-language"
  print ".SH \"SEE ALSO\""
  print ".BR qemu\\-system\\-x86_64 (1)"
}
