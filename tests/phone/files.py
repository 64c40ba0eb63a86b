"""Agreeing on transfers with the desktop. The bytes are the file server's business."""

from phone.crypto import standard_b64
from phone.feature import Feature
from phone.file_server import FileServer
from support.loop import on_loop


class Files(Feature):
    """`server.library` is what can be browsed, and `server.uploads` what the desktop has sent."""

    def __init__(self, phone):
        super().__init__(phone)
        self.server = FileServer(phone.address, phone.faults)
        self.cipher = "aes"  # or "chacha"
        self.answer = {}  # fields that overrule those of "ft_where", such as "err", "b5" or "ssid"
        self.access = {"photo": "all", "video": "all", "file": "all"}  # "no" closes a kind
        self._open = set()

    @on_loop
    def offer(self, *files):
        """Offers PhoneFiles to the desktop. Returns the id of the offer."""
        transfer = self.server.open_transfer(files, self.cipher)
        size = sum(len(file.content) for file in files)
        self.phone.send("ft_offer", id=transfer.id, cnt=len(files), size=size)
        return transfer.id

    @on_loop
    def pause(self):
        """Pauses every open transfer, as a phone does for a call."""
        for transfer_id in self._open:
            self.phone.send("ft_pause", id=transfer_id)

    @on_loop
    def go_on(self):
        for transfer_id in self._open:
            self.phone.send("ft_resume", id=transfer_id)

    @on_loop
    def allow(self, **access):
        """Changes what may be browsed, as in `allow(photo="no")`."""
        self.access |= access
        self.resume()

    def resume(self):
        self.phone.send("ft_net", w="wifi", acc=self.access)

    def on_ft_open(self, request):
        if "id" not in request:
            transfer = self.server.open_transfer(cipher=self.cipher)
        elif not (transfer := self.server.transfers.get(request["id"])):
            self.phone.send("ft_where", rq=request["rq"], err="offer_gone")
            return
        self._open.add(transfer.id)
        place = {"ip": [self.phone.address], "port": self.server.port, "path": "net"}
        access = {"id": transfer.id, "key": standard_b64(transfer.key), "cph": transfer.cipher}
        answer = {"err": self.answer["err"]} if "err" in self.answer else place | access | self.answer
        self.phone.send("ft_where", rq=request["rq"], **answer)

    def on_ft_close(self, message):
        self._open.discard(message["id"])
        self.server.transfers.pop(message["id"], None)
