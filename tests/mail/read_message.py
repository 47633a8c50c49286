#!/usr/bin/python3
# Reads one message from stdin with Python's email package, once with the modern policy and once
# with compat32, and prints what a mail program would show as JSON: subject, sender, recipients,
# the plain text, the attachments' file names and the parser's complaints.
import email
import email.header
import email.policy
import email.utils
import json
import re
import sys


def decoded(value):
    if value is None:
        return None
    # compat32 keeps header values folded; a mail program unfolds them first (RFC 5322).
    unfolded = re.sub(r"\r?\n(?=[ \t])", "", value)
    return str(email.header.make_header(email.header.decode_header(unfolded)))


def text_of(part):
    payload = part.get_payload(decode=True)
    return payload.decode(part.get_content_charset() or "ascii")


def modern(raw):
    message = email.message_from_bytes(raw, policy=email.policy.default)
    body = message.get_body(preferencelist=("plain",))
    defects = [type(d).__name__ for part in message.walk() for d in part.defects]
    for name, value in message.items():
        defects += ["%s: %s" % (name, type(d).__name__) for d in value.defects]
    return {
        "subject": str(message["Subject"]) if message["Subject"] is not None else None,
        "from": [[a.display_name, a.addr_spec] for a in message["From"].addresses] if message["From"] else [],
        "to": [[a.display_name, a.addr_spec] for a in message["To"].addresses] if message["To"] else [],
        "messageId": str(message["Message-ID"]) if message["Message-ID"] is not None else None,
        "body": body.get_content() if body is not None else None,
        "filenames": [part.get_filename() for part in message.iter_attachments()],
        "defects": defects,
    }


def compat(raw):
    message = email.message_from_bytes(raw, policy=email.policy.compat32)
    parts = [message] if not message.is_multipart() else message.get_payload()
    return {
        "subject": decoded(message["Subject"]),
        "from": [[decoded(n), a] for n, a in email.utils.getaddresses(message.get_all("From", []))],
        "to": [[decoded(n), a] for n, a in email.utils.getaddresses(message.get_all("To", []))],
        "body": text_of(parts[0]),
        "filenames": [part.get_filename() for part in parts[1:]],
    }


raw = sys.stdin.buffer.read()
json.dump({"default": modern(raw), "compat32": compat(raw)}, sys.stdout, ensure_ascii=False)
