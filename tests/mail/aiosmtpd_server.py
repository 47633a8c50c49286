#!/usr/bin/python3
# A real SMTP server (aiosmtpd from Debian's packages) on 127.0.0.1 for the mail tests. It accepts
# AUTH LOGIN for one account and writes every message it receives, parsed by Python's email package,
# as JSON into a folder. It prints its port, and stops when its stdin closes or after two minutes.
import base64
import email
import email.policy
import json
import os
import signal
import socket
import sys

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword

user, password, folder = sys.argv[1], sys.argv[2], sys.argv[3]
received = 0


class Handler:
    async def handle_DATA(self, server, session, envelope):
        global received
        message = email.message_from_bytes(envelope.content, policy=email.policy.default)
        body = message.get_body(preferencelist=("plain",))
        attachments = [
            {"filename": part.get_filename(),
             "content": base64.b64encode(part.get_payload(decode=True)).decode("ascii")}
            for part in message.iter_attachments()
        ]
        record = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "login": session.auth_data.decode("utf-8") if isinstance(session.auth_data, bytes) else None,
            "headers": {name: str(value) for name, value in message.items()},
            "body": body.get_content() if body is not None else None,
            "attachments": attachments,
        }
        received += 1
        path = os.path.join(folder, "message-%d.json" % received)
        with open(path + ".part", "w", encoding="utf-8") as out:
            json.dump(record, out, ensure_ascii=False)
        os.rename(path + ".part", path)
        return "250 OK"


def authenticator(server, session, envelope, mechanism, auth_data):
    ok = (isinstance(auth_data, LoginPassword) and auth_data.login == user.encode("utf-8")
          and auth_data.password == password.encode("utf-8"))
    return AuthResult(success=ok, auth_data=auth_data.login if ok else None)


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


signal.alarm(120)
port = free_port()
controller = Controller(Handler(), hostname="127.0.0.1", port=port, authenticator=authenticator,
                        auth_require_tls=False)
controller.start()
print(port, flush=True)
sys.stdin.read()
controller.stop()
