# A loopback FTP server for tests: ftpd.py ROOT USER PASSWORD [PERMISSIONS]
# Prints the port it listens on as its first line, then serves until it is killed.
import sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
import logging

logging.basicConfig(level=logging.CRITICAL)
perm = sys.argv[4] if len(sys.argv) > 4 else "elradfmw"
auth = DummyAuthorizer()
auth.add_user(sys.argv[2], sys.argv[3], sys.argv[1], perm=perm)
FTPHandler.authorizer = auth
server = FTPServer(("127.0.0.1", 0), FTPHandler)
print(server.address[1], flush=True)
server.serve_forever()
