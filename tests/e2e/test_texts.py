"""Texts in both directions, and their read and deleted state."""

from phone.sample import MAYA, MUM


def wait_thread(kavex, number, *fields, expected):
    """Waits until the conversation, reduced to `fields`, is as expected; returns it whole."""

    def is_as_expected(thread):
        return [tuple(text[field] for field in fields) for text in thread] == expected

    return kavex.wait_view("thread", is_as_expected, arg=number)


def sync_log(phone):
    phone.received.clear()
    phone.lists.changed("smslog")
    phone.expect("smslog_req")
    phone.settle()


def test_a_text_is_announced_once_however_often_it_comes(phone, kavex):
    phone.lists.add_contact("Maya", "07700 900123")
    kavex.pair(phone)
    kavex.wait_view("contacts")
    phone.faults.repeat(t="sms")
    phone.faults.replay(t="sms")

    text = phone.texts.receive(MAYA, "Your code is 482913 👍")
    sync_log(phone)
    phone.send("sms", **text)
    phone.settle()

    assert not phone.texts.unacknowledged
    kavex.view("link")  # its answer follows every event so far
    assert [(event["title"], event["body"]) for event in kavex.events.all(ev="notify")] == [
        ("Maya", text["body"])
    ]
    assert [(each["body"], each["otp"]) for each in kavex.view("thread", MAYA)] == [(text["body"], "482913")]
    assert kavex.view("threads")[0]["unread"] == 1


def test_a_damaged_text_arrives_with_the_next_session(phone, linked):
    phone.faults.corrupt(t="sms")
    text = phone.texts.receive(MAYA, "Second time lucky")
    phone.settle()
    assert linked.view("threads") == []

    phone.restart_session()
    phone.expect("ack", id=text["id"])
    wait_thread(linked, MAYA, "body", expected=[("Second time lucky",)])


def test_a_sent_text_is_delivered_and_shows_once_beside_its_log_row(phone, linked):
    linked.command("send_sms", to="07700 900123", body="On my way", sim=1)

    sent = phone.expect("send_sms")
    assert (sent["to"], sent["body"], sent["sim"]) == ("07700900123", "On my way", 1)
    wait_thread(linked, MAYA, "status", "delivered", expected=[("sent", True)])
    phone.texts.write(MAYA, "Written on the phone")
    sync_log(phone)
    wait_thread(
        linked, MAYA, "body", "incoming", expected=[("On my way", False), ("Written on the phone", False)]
    )


def test_a_failed_text_says_why_and_can_be_retried(phone, linked):
    phone.texts.failure = "no_service"
    linked.command("send_sms", to=MAYA, body="Hello?")
    [failed] = wait_thread(linked, MAYA, "status", "error", expected=[("failed", "no_service")])

    phone.texts.failure = None
    linked.command("retry_sms", id=failed["id"])
    wait_thread(linked, MAYA, "body", "status", expected=[("Hello?", "sent")])


def test_texts_wait_on_both_sides_while_the_phone_is_away(phone, linked):
    phone.lan.stop()
    linked.wait_view("link", gate=False)
    linked.command("send_sms", to=MAYA, body="Written offline")
    phone.texts.receive(MUM, "Received offline")
    wait_thread(linked, MAYA, "status", expected=[("sending",)])

    phone.lan.start()
    wait_thread(linked, MAYA, "status", expected=[("sent",)])
    assert linked.wait_event("notify", kind="sms")["body"] == "Received offline"


def test_reading_is_shared_both_ways(phone, linked):
    here, elsewhere = phone.texts.receive(MAYA, "Read here"), phone.texts.receive(MUM, "Read elsewhere")
    linked.wait_view("threads", lambda threads: [thread["unread"] for thread in threads] == [1, 1])

    linked.command("read", peer=MAYA)
    assert here["id"] in phone.expect("sms_seen")["ids"]
    phone.expect("sms_st_ok", sq=phone.texts.read_elsewhere(elsewhere))
    assert [thread["unread"] for thread in linked.view("threads")] == [0, 0]


def test_deleted_texts_stay_gone_and_leave_the_phone_only_on_request(phone, linked):
    bodies = ["Kept", "Hidden here", "Hidden elsewhere", "Deleted on the SIM"]
    texts = {body: phone.texts.receive(MAYA, body) for body in bodies}
    phone.texts.receive(MUM, "A whole conversation")
    phone.settle()

    linked.command("delete_sms", id=texts["Hidden here"]["id"])
    assert phone.expect("sms_hide")["rows"][0]["b"] == texts["Hidden here"]["row"]
    phone.expect("sms_st_ok", sq=phone.texts.hide_elsewhere(texts["Hidden elsewhere"]))
    linked.command("delete_sms", id=texts["Deleted on the SIM"]["id"], sim=True)
    phone.expect("sms_del")
    linked.command("delete_thread", peer=MUM, sim=True)
    phone.expect("sms_del")
    assert [row["body"] for row in phone.lists.smslog] == bodies[:3]

    linked.restart()
    linked.wait_linked()
    phone.lists.add_text(MAYA, "New")
    sync_log(phone)
    assert [text["body"] for text in linked.view("thread", MAYA)] == ["Kept", "New"]
    assert len(linked.view("threads")) == 1
