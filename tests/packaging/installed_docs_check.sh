# Checks on an unpacked install (sourced by the package tests):
#   check_installed_docs <root> <prefix>
# Every path under the prefix that the installed README, guide and manual
# pages name is in the install, no path of another prefix's install is left
# in them, every relative link of the installed Markdown resolves, and they
# speak to the user of the install only: no file of the source tree, no make
# command, no build section, no folder twice in a PATH line.
check_installed_docs() {
  local root=$1 prefix=$2 doc page text path link target bad=0
  local docdir="$root$prefix/share/doc/vestamar"
  local texts=()
  for doc in README.md operator-guide.md file-formats.md; do
    [ -f "$docdir/$doc" ] || { echo "FAIL: $doc is not installed"; return 1; }
    texts+=("$docdir/$doc")
  done
  for page in "$root$prefix"/share/man/man*/*; do texts+=("$page"); done
  for text in "${texts[@]}"; do
    local body
    if [[ $text == *.gz ]]; then body=$(zcat "$text"); else body=$(cat "$text"); fi
    # Paths of the install: <prefix>/bin/..., <prefix>/share/...
    while read -r path; do
      [ -n "$path" ] || continue
      path=${path%%[.,;:)\`\'\"]}
      path=${path%/}
      [ -e "$root$path" ] || { echo "FAIL: $(basename "$text") names $path, not in the install"; bad=1; }
    done < <(grep -oE "$prefix/(bin|share)/[A-Za-z0-9_./-]*" <<< "$body" | sort -u)
    if [ "$prefix" != /usr/local ] && grep -qE '/usr/local/(bin|share)' <<< "$body"; then
      echo "FAIL: $(basename "$text") names a path under /usr/local: $(grep -oE '/usr/local/(bin|share)[^ ]*' <<< "$body" | head -1)"
      bad=1
    fi
    # A PATH line names each folder once (/usr/bin:/usr/bin:/bin is a prefix of
    # /usr run through a template made for /usr/local).
    while read -r path; do
      [ -n "$path" ] || continue
      [ -z "$(tr ':' '\n' <<< "${path#PATH=}" | sort | uniq -d)" ] ||
        { echo "FAIL: $(basename "$text") names a folder twice: $path"; bad=1; }
    done < <(grep -oE 'PATH=[^ ]+' <<< "$body" | sed 's/[.,;)`]*$//' | sort -u)
    [[ $text == *.md ]] || continue
    # The source tree, its build and its make commands are not in the install.
    local what
    while read -r what; do
      [ -n "$what" ] || continue
      echo "FAIL: $(basename "$text") speaks of the source tree: $what"
      bad=1
    done < <(grep -noE '(^|[ `(])(docs|tests|data|bench|tools|build|\.ci)/[A-Za-z0-9_./-]*|LICENSE|make (demo|test|install|package|sanitize|fuzz|bench)|^## Building' <<< "$body" | sort -u)
    while read -r link; do
      target=${link#](}
      target=${target%)}
      target=${target%%#*}
      [[ -z $target || $target =~ ^[a-z]+: ]] && continue
      [ -e "$(dirname "$text")/$target" ] || { echo "FAIL: $(basename "$text") links to $target, not installed there"; bad=1; }
    done < <(grep -oE '\]\([^) ]+\)' <<< "$body" | sort -u)
  done
  return $bad
}
