#!/bin/sh
# The launcher entry's command. Reading disks and cards needs administrator
# rights: polkit grants them (pkexec asks for the password) under the action
# installed beside the entry, which lets the program use the user's display.
# polkit reads actions from its own folder only: where that action does not
# name this program (another prefix than /usr), pkexec would fall back to its
# generic action, which clears the display, and the program would die right
# after the password. Then, without pkexec, or when the request is declined,
# the program starts as the user: it lists the devices it cannot read, marked,
# and says how to get access.
program=$(dirname "$(readlink -f "$0")")/OstrelWindowsData
action=/usr/share/polkit-1/actions/org.ostrel.windowsdata.policy
action_names_program() {
  [ -r "$action" ] && grep -qF "\"org.freedesktop.policykit.exec.path\">$program<" "$action"
}
if [ "$(id -u)" -ne 0 ] && command -v pkexec >/dev/null 2>&1 && action_names_program; then
  pkexec "$program" "$@"
  status=$?
  # 126: the user dismissed the request; 127: not authorised, or no agent to ask.
  [ "$status" -ne 126 ] && [ "$status" -ne 127 ] && exit "$status"
fi
exec "$program" "$@"
