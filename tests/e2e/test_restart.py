"""What the desktop still knows, and does, after it has been stopped."""

from phone import sample
from support.waiting import wait_until

LISTS = ["contacts", "calls", "threads"]


def test_everything_is_there_before_the_phone_is_and_nothing_is_fetched_twice(phone, kavex):
    sample.fill(phone)
    kavex.pair(phone)
    kavex.wait_view("threads")
    phone.expect("ack", id=phone.texts.receive(sample.TOM, "Just before quitting")["id"])
    before = [kavex.view(name) for name in LISTS]
    phone.lan.stop()

    kavex.restart()
    assert [kavex.view(name) for name in LISTS] == before

    phone.received.clear()
    phone.lan.answers_mdns = phone.lan.answers_probes = False
    phone.lan.start()
    assert all(phone.expect(f"{name}_req")["v"] for name in ["contacts", "calls", "smslog"])
    assert kavex.view("link")["lan_via"] == "last"


def test_a_text_in_flight_is_interrupted_unless_the_log_shows_that_it_left(phone, linked):
    phone.faults.drop(times=None, t=lambda kind: kind in ("sms_status", "sms_dlv"))
    phone.faults.ignore(t="send_sms", body="Never left")
    for body in ["Left", "Never left"]:
        linked.command("send_sms", to=sample.MAYA, body=body)
        phone.expect("send_sms", body=body)

    linked.restart()

    def states(thread):
        return sorted((text["body"], text["status"], text["error"]) for text in thread)

    expected = [("Left", "sent", None), ("Never left", "failed", "interrupted")]
    linked.wait_view("thread", lambda thread: states(thread) == expected, arg=sample.MAYA)
    assert [text["body"] for text in phone.texts.sent] == ["Left"]


def test_a_crash_loses_nothing_that_has_had_time_to_be_saved(phone, linked):
    state = linked.data / "state.bin"
    phone.texts.receive(sample.MAYA, "Saved without being asked")
    wait_until(lambda: state.exists() and b"Saved without being asked" in state.read_bytes())
    phone.lan.stop()

    linked.kill()
    linked.start()

    assert linked.view("threads")[0]["unread"] == 1
    phone.lan.start()
    linked.wait_linked()


def test_a_phone_that_forgot_us_meanwhile_is_reported_not_forgotten(phone, linked):
    linked.quit()
    phone.unpair()
    linked.start()

    linked.wait_view("link", lan_refused="unknown", paired=True, gate=False)
