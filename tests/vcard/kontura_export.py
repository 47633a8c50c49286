"""Runs the real program's vCard export for the script tests."""
import os
import subprocess
import sys


def export_vcards(kontura, folder, version):
    """The bytes "kontura export vcard" writes for the database in folder."""
    out = os.path.join(folder, "adressen-%s.vcf" % version)
    result = subprocess.run([kontura, "export", "vcard", "--vcard-version", version, "--out", out,
                             "--data-dir", folder], capture_output=True, timeout=60,
                            env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
    if result.returncode != 0:
        sys.exit("export %s failed: %s" % (version, result.stderr.decode("utf-8", "replace")))
    with open(out, "rb") as f:
        return f.read()
