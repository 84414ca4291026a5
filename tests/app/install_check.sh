#!/usr/bin/env bash
# What `cmake --install` puts into a prefix, staged with DESTDIR for /usr/local and /usr: the
# program and its web, sound, network and calendar plugins where the program looks for them, a
# valid menu entry whose Exec and Icon name installed files, a valid catalogue entry for the
# project's version, icons, and a manual page that renders and names every command of
# `tessaly --help`, the copyright and a changelog of this version.
#   install_check.sh BUILD_DIR INSTALL_PROBE VERSION "ICON_SIZES" HAS_WEB_PLUGIN HAS_SOUND_PLUGIN
set -uo pipefail
build="$1" probe="$2" version="$3" sizes="$4" has_web="$5" has_sound="$6"
app_id=io.tessaly.Tessaly
work=$(mktemp -d /tmp/tessaly-install.XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
need_file() { [ -f "$1" ] || fail "not installed: ${1#"$stage"}"; }

# The value of KEY in the [Desktop Entry] group of a desktop file.
entry_value() {
    awk -F= -v key="$2" '/^\[/ { group = $0 } group == "[Desktop Entry]" && $1 == key {
        sub(/^[^=]*=/, ""); print; exit }' "$1"
}

for prefix in /usr/local /usr; do
    stage="$work/stage${prefix//\//_}"
    if ! DESTDIR="$stage" "${CMAKE:-cmake}" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
        fail "cmake --install --prefix $prefix failed: $(tail -5 "$work/install.log")"
        continue
    fi
    root="$stage$prefix"

    # Nothing lands outside the prefix.
    outside=$(find "$stage" -type f ! -path "$root/*")
    [ -z "$outside" ] || fail "installed outside $prefix: $outside"

    # The program, and its plugins found from where the program lies.
    program="$root/bin/tessaly"
    [ -x "$program" ] || fail "no program at ${program#"$stage"}"
    out=$("$program" --version 2>&1)
    [ "$out" = "tessaly $version" ] || fail "staged --version printed '$out'"
    # The probe prints each plugin's path and interface: the web engine's, the sound's, the
    # network client's and the calendar parser's (both always built: the program cannot fetch or
    # read a calendar without them).
    mapfile -t seen < <("$probe" "$root/bin")
    check_plugin() { # NAME FILE IID PATH SEEN_IID
        case "$4" in
        "$root"/lib*/tessaly/"$2") ;;
        *) fail "the program looks for its $1 plugin at '$4', outside $root/lib" ;;
        esac
        [ -f "$4" ] || fail "no $1 plugin where the program looks: ${4#"$stage"}"
        [ "$5" = "$3" ] || fail "the file at ${4#"$stage"} is not the $1 plugin (IID '$5')"
    }
    [ "$has_web" = 1 ] &&
        check_plugin web tessaly-web.so io.tessaly.WebEngine/1 "${seen[0]:-}" "${seen[1]:-}"
    [ "$has_sound" = 1 ] &&
        check_plugin sound tessaly-sound.so io.tessaly.NoiseOutputFactory/1 "${seen[2]:-}" \
            "${seen[3]:-}"
    check_plugin network tessaly-net.so io.tessaly.NetTransport/1 "${seen[4]:-}" "${seen[5]:-}"
    check_plugin calendar tessaly-ical.so io.tessaly.ICalCodec/1 "${seen[6]:-}" "${seen[7]:-}"

    # The menu entry: valid, starting the installed program, with an installed icon.
    desktop="$root/share/applications/$app_id.desktop"
    need_file "$desktop"
    if [ -f "$desktop" ]; then
        report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $report"
        [ -z "$report" ] || fail "desktop-file-validate says: $report"
        exec_line=$(entry_value "$desktop" Exec)
        read -r -a exec_words <<<"$exec_line"
        [ -x "$root/bin/${exec_words[0]:-none}" ] ||
            fail "Exec=$exec_line does not name the installed program"
        [ "$(entry_value "$desktop" Name)" = Tessaly ] || fail "Name is not Tessaly"
        icon=$(entry_value "$desktop" Icon)
        [ -f "$root/share/icons/hicolor/scalable/apps/$icon.svg" ] ||
            fail "Icon=$icon has no scalable icon in hicolor"
        [ "$(entry_value "$desktop" StartupWMClass)" = tessaly ] ||
            fail "StartupWMClass is not the program's window class 'tessaly'"
    fi

    # The icons: the drawing, and a render of the size its folder names.
    svg="$root/share/icons/hicolor/scalable/apps/$app_id.svg"
    need_file "$svg"
    [ ! -f "$svg" ] || python3 -c 'import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])' \
        "$svg" 2>/dev/null || fail "the scalable icon is not well-formed XML"
    for size in $sizes; do
        png="$root/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
        need_file "$png"
        if [ -f "$png" ]; then
            # Width and height are the big-endian words at bytes 16 and 20 of a PNG.
            dims=$(od -An -tu1 -j16 -N8 "$png" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }')
            [ "$dims" = "${size}x${size}" ] || fail "${png#"$stage"} is $dims"
        fi
    done

    # The catalogue entry: valid, launching the menu entry, providing the program, and with a
    # release entry for this version as its newest.
    metainfo="$root/share/metainfo/$app_id.metainfo.xml"
    need_file "$metainfo"
    if [ -f "$metainfo" ]; then
        report=$(appstreamcli validate --no-net "$metainfo" 2>&1) ||
            fail "appstreamcli validate: $report"
        python3 - "$metainfo" "$version" "$app_id" "$root" <<'EOF' || fail "metainfo contents"
import os, sys, xml.etree.ElementTree as ET
path, version, app_id, root = sys.argv[1:]
c = ET.parse(path).getroot()
problems = []
if c.findtext("id") != app_id:
    problems.append("id is %r" % c.findtext("id"))
launch = c.findtext("launchable")
if not launch or not os.path.isfile(os.path.join(root, "share/applications", launch)):
    problems.append("launchable %r is not installed" % launch)
binary = c.findtext("provides/binary")
if not binary or not os.access(os.path.join(root, "bin", binary), os.X_OK):
    problems.append("provided binary %r is not installed" % binary)
releases = c.findall("releases/release")
if not releases or releases[0].get("version") != version:
    problems.append("newest release is %r, the project is %s"
                    % (releases[0].get("version") if releases else None, version))
for p in problems:
    print("FAIL: metainfo: " + p, file=sys.stderr)
sys.exit(1 if problems else 0)
EOF
    fi

    # The manual page: renders without warnings, carries the version, and documents every
    # command the program's own usage text lists.
    # Compressed as Debian's policy asks; checked in its plain form.
    need_file "$root/share/man/man1/tessaly.1.gz"
    man_page="$work/tessaly.1"
    if gzip -dc "$root/share/man/man1/tessaly.1.gz" >"$man_page" 2>/dev/null; then
        warnings=$(groff -man -Tutf8 -ww -z "$man_page" 2>&1)
        [ -z "$warnings" ] || fail "groff warns about the manual page: $warnings"
        rendered=$(MANWIDTH=80 man -l "$man_page" 2>"$work/man.err")
        [ -s "$work/man.err" ] && fail "man -l: $(cat "$work/man.err")"
        grep -q "tessaly - " <<<"$rendered" || fail "the manual page has no NAME line"
        grep -q "Tessaly $version" <<<"$rendered" || fail "the manual page does not say $version"
        "$program" --help >"$work/usage.txt" || fail "tessaly --help failed"
        python3 - "$work/usage.txt" "$man_page" <<'EOF' || fail "the manual page misses commands"
import re, sys
usage, page = (open(p).read() for p in sys.argv[1:])
# Words of each usage line's synopsis, e.g. "tessaly shortcuts list | run NAME".
words = set()
for line in usage.splitlines():
    if line.startswith("  tessaly"):
        synopsis = re.split(r"\s{2,}", line.strip())[0].split()[1:]
        words |= {w for w in synopsis if re.fullmatch(r"-{0,2}[a-z][a-z-]*", w)}
# Words of the tags of the page's entries (the line after each .TP).
tags = set()
lines = page.splitlines()
for i, line in enumerate(lines[:-1]):
    if line.startswith(".TP"):
        tag = re.sub(r"^\.[A-Z]+ ?", "", lines[i + 1])
        tag = re.sub(r"\\f.", "", tag).replace("\\-", "-").replace('"', " ").replace(",", " ")
        tags |= set(tag.split())
if not words:
    print("FAIL: tessaly --help lists no commands", file=sys.stderr)
missing = sorted(words - tags)
for w in missing:
    print("FAIL: the manual page has no entry for '%s'" % w, file=sys.stderr)
sys.exit(1 if missing or not words else 0)
EOF
    fi

    # The package's own documents: its copyright, and a changelog whose newest entry is this
    # version.
    need_file "$root/share/doc/tessaly/copyright"
    first=$(gzip -dc "$root/share/doc/tessaly/changelog.gz" 2>/dev/null | head -1)
    [ "$first" = "tessaly ($version) unstable; urgency=medium" ] ||
        fail "changelog.gz begins '$first', not with this version"
done

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "installed layout complete for /usr/local and /usr"
