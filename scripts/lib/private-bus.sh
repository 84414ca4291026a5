# Sourced by the scripts that start a private session (with-desktop, with-sway).
# private_bus_config RUNTIME SERVICES PEER...: writes RUNTIME/session.conf, a session bus
# configuration that activates only the services whose .service files are in SERVICES, and
# copies there the machine's service file of each PEER (a test that drives that real program on
# purpose). A PEER is a bus name, or the name of a .service file where several programs offer
# the same bus name (a notification daemon). Prints the path of the configuration.
private_bus_config() {
    local runtime="$1" services="$2"
    shift 2
    mkdir -p "$services"
    local peer found
    for peer in "$@"; do
        if [[ "$peer" == *.service ]]; then
            found=$(ls /usr/local/share/dbus-1/services/"$peer" /usr/share/dbus-1/services/"$peer" \
                2>/dev/null | head -n 1 || true)
        else
            found=$(grep -lx "Name=$peer" /usr/local/share/dbus-1/services/*.service \
            /usr/share/dbus-1/services/*.service 2>/dev/null | head -n 1 || true)
        fi
        [ -n "$found" ] || { echo "no D-Bus service $peer installed" >&2; return 2; }
        cp "$found" "$services/"
    done
    cat >"$runtime/session.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <keep_umask/>
  <listen>unix:tmpdir=$runtime</listen>
  <auth>EXTERNAL</auth>
  <servicedir>$services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
    echo "$runtime/session.conf"
}
