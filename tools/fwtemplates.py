#!/usr/bin/env python3
"""Writes the framework's and the SDK's screen templates: the dialog mask, the toast, the message boxes,
the loading overlay, the compliance panels (privacy, terms, real name, age) and the simulated banner,
each panel in a landscape ("LS") and a portrait ("P") variant, with the language tables they name.

    python3 tools/fwtemplates.py            # rewrite the files under data/
    python3 tools/fwtemplates.py --check    # exit 1 when the files on disk are stale

Layouts are in canvas units of the framework canvases, whose reference resolution is 1920 x 1080 turned
to the screen: a landscape screen has a canvas about 1920 x 1080, a portrait one about 1080 x 1920.
Panels carry DialogFix, which shrinks one that would not fit (a landscape panel on a portrait phone).
Children that code looks up keep the names the code uses ("OkBtn", "ScrollView/Content/ContentText").
"""

import argparse
import json
import math
import sys

from artgen import png_bytes  # the same PNG writer as the other generated pictures
from soundgen import write_or_check  # the same write-or-check of generated data files

PANEL = "#24364FFF"
PANEL_DARK = "#1A2738FF"
TEXT = "#FFFFFFFF"
TEXT_SOFT = "#D5DEEAFF"
OK_GREEN = "#37B24DFF"
CANCEL_GREY = "#5C6B80FF"
LINK_BLUE = "#74C0FCFF"
SHEET = "Widgets/FMSheet#Panel"


# --- Building blocks.

def rect(size, pos=(0, 0), anchor=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5)):
    return {"type": "UiRect", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
            "pivot": list(pivot), "anchoredPosition": list(pos), "size": list(size)}


def stretch(margin=0):
    return rect((-2 * margin, -2 * margin), anchor=(0, 0), anchor_max=(1, 1))


def image(color, sliced=False, raycast=True, sprite=None):
    component = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sliced:
        component["sprite"] = SHEET
        component["imageType"] = "Sliced"
    elif sprite:
        component["sprite"] = sprite
        component["preserveAspect"] = True
    return component


def label(text, size, align="MiddleCenter", color=TEXT, wrap=True):
    return {"type": "Label", "text": text, "fontSize": size, "alignment": align, "color": color,
            "raycastTarget": False, "wrap": wrap}


def language(key):
    return {"type": "LanguageText", "key": key}


def node(name, components, children=None):
    made = {"name": name, "components": components}
    if children:
        made["children"] = children
    return made


def text_node(name, key, english, size, box, pos=(0, 0), align="MiddleCenter", color=TEXT, anchor=(0.5, 0.5)):
    components = [rect(box, pos, anchor=anchor), label(english, size, align, color)]
    if key:
        components.append(language(key))
    return node(name, components)


def button(name, key, english, box, pos, color, anchor=(0.5, 0.5), text_size=44):
    caption = node("Text", [stretch(), label(english, text_size), language(key)])
    return node(name, [rect(box, pos, anchor=anchor), image(color, sliced=True), {"type": "Button"}], [caption])


def link_button(name, key, english, box, pos, anchor=(0.5, 0.5)):
    caption = node("Text", [stretch(), label(english, 40, color=LINK_BLUE), language(key)])
    return node(name, [rect(box, pos, anchor=anchor), image("#FFFFFF00"), {"type": "Button"}], [caption])


def panel(name, size, screen, children, extra=None, close=None):
    components = [rect(size), image(PANEL, sliced=True)]
    if screen:
        components.append({"type": screen, "closeButton": close} if close else {"type": screen})
    components.extend(extra or [])
    components.append({"type": "DialogShowHideScaleAnim"})
    components.append({"type": "DialogFix"})
    return node(name, components, children)


def title(key, english, width):
    return text_node("Title", key, english, 56, (width - 80, 90), (0, -70), anchor=(0.5, 1))


def scroll_view(box, pos, content_children, anchor=(0.5, 0.5)):
    content = node("Content", [rect((0, 200), anchor=(0, 1), anchor_max=(1, 1), pivot=(0.5, 1))],
                   content_children)
    return node("ScrollView", [rect(box, pos, anchor=anchor), image(PANEL_DARK, sliced=True), {"type": "RectMask"},
                               {"type": "ScrollView", "content": "Content", "movement": "Clamped"}], [content])


def content_text(key, english, width, font=38):
    made = node("ContentText", [rect((width - 60, 100), (0, -20), anchor=(0.5, 1), pivot=(0.5, 1)),
                                label(english, font, "UpperLeft", TEXT_SOFT)])
    if key:
        made["components"].append(language(key))
    return made


def pair(left, right, width, y, box=(360, 110)):
    """Two buttons side by side near the bottom of a panel `width` wide."""
    gap = min(width / 4, box[0] / 2 + 30)
    left_button = button(left[0], left[1], left[2], box, (-gap, y), CANCEL_GREY, anchor=(0.5, 0))
    right_button = button(right[0], right[1], right[2], box, (gap, y), OK_GREEN, anchor=(0.5, 0))
    return [left_button, right_button]


# --- Framework widgets.

def mask():
    return node("CW_UIMask", [stretch(), image("#000000A6"), {"type": "UIMask"}])


def toast():
    animation = {"name": "CW_Alert", "states": [
        {"name": "AlertAnimationIn", "length": 0.25,
         "tracks": [{"path": "", "property": "alpha", "keys": [[0, 0], [0.2, 1]]},
                    {"path": "AlertBg", "property": "scale", "keys": [[0, 0.85, 0.85, 1], [0.25, 1, 1, 1]]}]},
        {"name": "AlertAnimationOut", "length": 0.5,
         "tracks": [{"path": "", "property": "alpha", "keys": [[0, 1], [0.5, 0]]},
                    {"path": "AlertBg", "property": "position", "keys": [[0, 0, 0, 0], [0.5, 0, 40, 0]]}]}]}
    message = node("MessgaeText", [stretch(24), label("", 40)])
    background = node("AlertBg", [rect((500, 110)), image("#46505EF2", sliced=True, raycast=False)], [message])
    return node("CW_Alert", [rect((1, 1), (0, 260), anchor=(0.5, 0)), {"type": "CanvasGroup", "blocksRaycasts": False},
                             {"type": "Animator", "controller": animation, "unscaledTime": True},
                             {"type": "Alert"}], [background])


def message_box(name, size):
    width, height = size
    title_bg = node("TitleBg", [rect((width, 110), (0, 0), anchor=(0.5, 1), pivot=(0.5, 1)),
                                image(PANEL_DARK, sliced=True, raycast=False)],
                    [text_node("TitleText", "sdk_tip", "Notice", 50, (width - 60, 100))])
    message = node("MessageText", [rect((width - 100, height - 330), (0, 30)), label("", 42, "MiddleCenter", TEXT_SOFT)])
    ok = button("OkBtn", "sdk_ok", "OK", (400, 110), (0, 60), OK_GREEN, anchor=(0.5, 0))
    children = [title_bg, message, ok] + pair(("CancelBtn", "sdk_cancel", "Cancel"), ("OkBtn1", "sdk_ok", "OK"),
                                              width, 60)
    return panel(name, size, "AlertOK", children)


def loading():
    spinner = node("Spinner", [rect((140, 140), (0, 60)), image("#FFFFFFFF", raycast=False,
                                                                 sprite="Textures/UI/LoadingRing"),
                               {"type": "RotationFloat", "rotationAngle": [0, 0, -10], "rotationSpeed": 36}])
    text = text_node("LoadingText", "", "", 40, (900, 80), (0, -70))
    return node("CW_LoadingPanel", [stretch(), image("#00000080"), {"type": "AlertLoading"}], [spinner, text])


# --- SDK panels.

def privacy(size):
    width, height = size
    links_y = 120 + 130
    children = [
        title("sdk_privacy_title", "Privacy Policy and User Agreement", width),
        node("ContentText", [rect((width - 100, height - 470), (0, 20)),
                             label("", 38, "UpperLeft", TEXT_SOFT), language("sdk_privacy_content")]),
        link_button("PrivacyBtn", "sdk_privacy_btn", "Privacy Policy", (340, 96), (-190, links_y), anchor=(0.5, 0)),
        link_button("TermsBtn", "sdk_terms_btn", "User Agreement", (340, 96), (190, links_y), anchor=(0.5, 0)),
    ] + pair(("CancelBtn", "sdk_privacy_disagree", "Disagree"), ("OKBtn", "sdk_privacy_agree", "Agree"), width, 60)
    return panel("PrivacyPanel", size, "PrivacyPanel", children)


def privacy_confirm(size):
    width, height = size
    children = [
        title("sdk_privacy_confirm_title", "Before you go", width),
        node("ContentText", [rect((width - 100, height - 340), (0, 20)),
                             label("", 40, "MiddleCenter", TEXT_SOFT), language("sdk_privacy_confirm_content")]),
    ] + pair(("CancelBtn", "sdk_privacy_quit", "Quit"), ("OKBtn", "sdk_privacy_agree_go_on", "Agree and play"),
             width, 60, box=(400, 110))
    return panel("PrivacyConfirmPanel", size, "PrivacyConfirmPPanel", children)


def document(name, screen, title_key, title_english, size, content):
    width, height = size
    view = scroll_view((width - 80, height - 330), (0, 10), content)
    ok = button("OKBtn", "sdk_ok", "OK", (400, 110), (0, 60), OK_GREEN, anchor=(0.5, 0))
    return panel(name, size, screen, [title(title_key, title_english, width), view, ok])


def privacy_detail(size):
    return document("PrivacyDetailPanel", "PrivacyDetailPPanel", "sdk_privacy_btn", "Privacy Policy", size,
                    [content_text("sdk_loading", "Loading...", size[0] - 80)])


def terms_detail(size):
    width = size[0] - 80
    pages = [node("Page%d" % n, [rect((width - 40, 0), (0, 0), anchor=(0.5, 1), pivot=(0.5, 1)),
                                 {"type": "RawImage", "raycastTarget": False}]) for n in (1, 2, 3)]
    return document("TermsDetailPanel", "TermsDetailPanel", "sdk_terms_btn", "User Agreement", size, pages)


def input_field(name, key, english, box, pos, content_type="Standard", limit=0):
    text = node("Text", [stretch(18), label("", 40, "MiddleLeft", "#1A2738FF", wrap=False)])
    hint = node("Placeholder", [stretch(18), label(english, 40, "MiddleLeft", "#8796A8FF", wrap=False), language(key)])
    field = {"type": "InputField", "textLabel": "Text", "placeholder": "Placeholder", "contentType": content_type,
             "characterLimit": limit, "caretColor": "#1A2738FF"}
    return node(name, [rect(box, pos), image("#F1F4F8FF", sliced=True), field], [text, hint])


def real_name(size):
    width, height = size
    field_width = min(width - 120, 900)
    children = [
        title("sdk_realname_title", "Real-Name Verification", width),
        node("Tip", [rect((width - 100, 150), (0, -200), anchor=(0.5, 1)),
                     label("", 36, "MiddleCenter", TEXT_SOFT), language("sdk_realname_tip")]),
        input_field("NameInput", "sdk_realname_name", "Your name", (field_width, 100), (0, 40), limit=30),
        input_field("IDCardInput", "sdk_realname_id", "ID card number", (field_width, 100), (0, -90),
                    content_type="Alphanumeric", limit=18),
        button("ConfirmBtn", "sdk_realname_confirm", "Submit", (440, 110), (0, 60), OK_GREEN, anchor=(0.5, 0)),
    ]
    return panel("RealNamePanel", size, "RealNamePanel", children)


def age(size):
    width, height = size
    # A little larger than the documents' text: the notice is short and must read at 16 px in landscape.
    view = scroll_view((width - 80, height - 330), (0, 10), [content_text("", "", width - 80, font=42)])
    close = button("CloseBtn", "sdk_close", "Close", (400, 110), (0, 60), OK_GREEN, anchor=(0.5, 0))
    return panel("AgePanel", size, "AgePanel", [title("sdk_age_title", "Age Rating", width), view, close])


def age_widget():
    picture = node("AgeImage", [stretch(), image("#FFFFFFFF", raycast=False, sprite="SDKTextures/Language/English/age12")])
    # The badge fills the place its holder gives it (the main menu sets its size and corner).
    return node("AgeWidget", [stretch(), image("#FFFFFF00"), {"type": "Button"},
                              {"type": "AgeWidget"}], [picture])


def banner():
    caption = node("Text", [stretch(), label("Banner advertisement (simulated)", 36, color="#E9EEF5FF")])
    return node("BannerImage", [rect((0, 150), (0, 0), anchor=(0, 0), anchor_max=(1, 0), pivot=(0.5, 0)),
                                image("#3B4A5ECC")], [caption])


# --- Developer panels.

def test_panel():
    width, height = 880, 1220
    labels = [("ToastBtn", "Toast"), ("AlertOkBtn", "One-button box"), ("AlertOkCancelBtn", "Two-button box"),
              ("LoadingBtn", "Loading overlay"), ("PrivacyBtn", "Privacy consent"), ("ListBtn", "List of 10,000 rows")]
    children = [text_node("Title", "", "Framework screens", 56, (width - 80, 90), (0, -70), anchor=(0.5, 1))]
    for n, (name, english) in enumerate(labels):
        caption = node("Text", [stretch(), label(english, 42)])
        children.append(node(name, [rect((640, 110), (0, -190 - n * 140), anchor=(0.5, 1)), image("#3E5C80FF", sliced=True),
                                    {"type": "Button"}], [caption]))
    children.append(button("CloseBtn", "sdk_close", "Close", (400, 110), (0, 50), CANCEL_GREY, anchor=(0.5, 0)))
    return panel("FrameworkTestPanel", (width, height), "FrameworkTestPanel", children, close="CloseBtn")


def list_panel():
    width, height = 880, 1300
    content = node("Content", [rect((0, 0), anchor=(0, 1), anchor_max=(1, 1), pivot=(0.5, 1))])
    view = node("ScrollView", [rect((width - 80, height - 330), (0, 10)), image(PANEL_DARK, sliced=True), {"type": "RectMask"},
                               {"type": "ScrollView", "content": "Content", "movement": "Elastic"},
                               {"type": "TableView", "cellTemplate": "Panels/ListTestCell", "paddingUp": 10,
                                "paddingDowm": 10, "spacingY": 8}], [content])
    close = button("CloseBtn", "sdk_close", "Close", (400, 110), (0, 60), CANCEL_GREY, anchor=(0.5, 0))
    title_node = text_node("Title", "", "10,000 rows", 56, (width - 80, 90), (0, -70), anchor=(0.5, 1))
    return panel("ListTestPanel", (width, height), "ListTestPanel", [title_node, view, close], close="CloseBtn")


def list_cell():
    caption = node("Text", [stretch(), label("", 40, color=TEXT_SOFT)])
    return node("ListTestCell", [rect((760, 90)), image("#2E4563FF", sliced=True, raycast=False),
                                 {"type": "TextTableViewCell"}], [caption])


# Landscape and portrait panel sizes, each fitting the canvas of its own orientation with room to spare.
LS_BOX, P_BOX = (1100, 640), (880, 720)
LS_PANEL, P_PANEL = (1400, 900), (960, 1400)
LS_SMALL, P_SMALL = (1200, 760), (940, 1000)

TEMPLATES = {
    "Widgets/CW_UIMask": mask(),
    "Widgets/CW_Alert": toast(),
    "Widgets/CW_LSAlertOK": message_box("CW_LSAlertOK", LS_BOX),
    "Widgets/CW_PAlertOK": message_box("CW_PAlertOK", P_BOX),
    "Widgets/CW_LoadingPanel": loading(),
    "SDKWidgets/Privacy/PrivacyLSPanel": privacy(LS_PANEL),
    "SDKWidgets/Privacy/PrivacyPPanel": privacy(P_PANEL),
    "SDKWidgets/Privacy/PrivacyConfirmLSPanel": privacy_confirm(LS_SMALL),
    "SDKWidgets/Privacy/PrivacyConfirmPPanel": privacy_confirm(P_SMALL),
    "SDKWidgets/Privacy/PrivacyDetailLSPanel": privacy_detail(LS_PANEL),
    "SDKWidgets/Privacy/PrivacyDetailPPanel": privacy_detail(P_PANEL),
    "SDKWidgets/Privacy/TermsDetailLSPanel": terms_detail(LS_PANEL),
    "SDKWidgets/Privacy/TermsDetailPPanel": terms_detail(P_PANEL),
    "SDKWidgets/RealName/RealNameLSPanel": real_name(LS_SMALL),
    "SDKWidgets/RealName/RealNamePPanel": real_name(P_SMALL),
    "SDKWidgets/Age/AgeLSPanel": age(LS_PANEL),
    # Shorter than the other portrait panels, so its close button stays tappable under a landscape screen.
    "SDKWidgets/Age/AgePPanel": age((960, 1200)),
    "SDKWidgets/Age/AgeWidget": age_widget(),
    "SDKWidgets/BannerImage": banner(),
    "Panels/FrameworkTestPanel": test_panel(),
    "Panels/ListTestPanel": list_panel(),
    "Panels/ListTestCell": list_cell(),
}

SHEET_JSON = {"texture": "Textures/UI/Rounded",
              "sprites": [{"name": "Panel", "rect": [0, 0, 64, 64], "pivot": [0.5, 0.5], "border": [16, 16, 16, 16]}]}


# --- Language tables (the SDK's own texts; texts the SDK shows literally are not here).

SDK_TEXTS = {
    "sdk_name_cant_null": ("Please enter your name.", "请输入姓名"),
    "sdk_idcard_cant_null": ("Please enter a valid ID card number (15 or 18 characters).", "请输入有效的身份证号码（15位或18位）"),
    "sdk_auth_suc": ("Verification complete. Have fun!", "实名认证成功，祝您游戏愉快"),
    "sdk_unknown_error": ("Something went wrong. Please try again.", "出现未知错误，请稍后重试"),
    "sdk_replenishment_tip": ("A purchase that was paid for but not delivered has been found. It will be delivered now.",
                              "检测到已支付但未发放的订单，现在为您补发"),
    "sdk_ok": ("OK", "确定"),
    "sdk_cancel": ("Cancel", "取消"),
    "sdk_close": ("Close", "关闭"),
    "sdk_tip": ("Notice", "提示"),
    "sdk_loading": ("Loading...", "加载中..."),
    "sdk_privacy_title": ("Privacy Policy and User Agreement", "隐私政策和用户协议"),
    "sdk_privacy_content": (
        "Welcome to Sinkhaven! Before you play, please read our Privacy Policy and User Agreement. "
        "They explain what information we collect, why we need it and how we protect it. "
        "Tap Agree to accept both and start playing.",
        "欢迎来到Sinkhaven！在开始游戏之前，请您仔细阅读《隐私政策》和《用户协议》，"
        "了解我们收集哪些信息、为何需要这些信息以及如何保护这些信息。点击“同意”即表示您已阅读并同意上述条款。"),
    "sdk_privacy_btn": ("Privacy Policy", "《隐私政策》"),
    "sdk_terms_btn": ("User Agreement", "《用户协议》"),
    "sdk_privacy_agree": ("Agree", "同意"),
    "sdk_privacy_disagree": ("Disagree", "不同意"),
    "sdk_privacy_confirm_title": ("Before you go", "温馨提示"),
    "sdk_privacy_confirm_content": (
        "We can only offer the game if you agree to the Privacy Policy and the User Agreement. "
        "If you do not agree, the game will close.",
        "您需要同意《隐私政策》和《用户协议》后才能使用本游戏。如果您不同意，游戏将会退出。"),
    "sdk_privacy_quit": ("Quit", "退出游戏"),
    "sdk_privacy_agree_go_on": ("Agree and play", "同意并继续"),
    "sdk_realname_title": ("Real-Name Verification", "实名认证"),
    "sdk_realname_tip": (
        "As required by law, please verify your identity with your real name and ID card number. "
        "Your information is used for verification only.",
        "根据国家相关规定，请使用真实姓名和身份证号码进行实名认证，您的信息仅用于身份验证。"),
    "sdk_realname_name": ("Your name", "请输入真实姓名"),
    "sdk_realname_id": ("ID card number", "请输入身份证号码"),
    "sdk_realname_confirm": ("Submit", "提交认证"),
    "sdk_age_title": ("Age Rating", "适龄提示"),
}

GAME_TEXTS = {
    "game_name": ("Sinkhaven", "Sinkhaven"),
    "list_row": ("Row {0}", "第{0}行"),
    # The developer panels' titles and button labels.
    "dev_PanelList": ("Developer panels", "开发者面板"),
    "dev_SDK": ("SDK", "SDK"),
    "dev_Configuration": ("Configuration", "配置"),
    "dev_Archives": ("Archives", "存档"),
    "dev_Files": ("Files", "文件"),
    "dev_Invitations": ("Invitations", "邀请"),
    "dev_JSON": ("JSON", "JSON"),
    "dev_Album": ("Album", "相册"),
    "dev_ListView": ("List view", "列表视图"),
    "dev_Leaderboards": ("Leaderboards", "排行榜"),
    "dev_ConfigTables": ("Config tables", "配置表"),
    "dev_Subscribe": ("Subscribe", "订阅"),
    "dev_Redeem": ("Redeem", "兑换"),
    "dev_SDK_Banner": ("Banner", "横幅广告"),
    "dev_SDK_Interstitial": ("Interstitial", "插屏广告"),
    "dev_SDK_Reward": ("Rewarded video", "激励视频"),
    "dev_SDK_Pay": ("Payment", "支付"),
    "dev_SDK_Replenish": ("Replenishment", "补单"),
    "dev_SDK_Vibrate": ("Vibration", "震动"),
    "dev_SDK_UserInfo": ("User info", "用户信息"),
    "dev_SDK_LoginData": ("Login data", "登录数据"),
    "dev_SDK_ServerTime": ("Server time", "服务器时间"),
    "dev_SDK_RemovedAds": ("Removed ads", "去广告"),
    "dev_Configuration_Settings": ("Show settings", "显示设置"),
    "dev_Configuration_AdsSwitch": ("Ads on/off", "广告开关"),
    "dev_Configuration_PaySwitch": ("Pay on/off", "支付开关"),
    "dev_Configuration_Language": ("Language", "语言"),
    "dev_Archives_WriteKey": ("Write test key", "写入测试键"),
    "dev_Archives_Upload": ("Upload now", "立即上传"),
    "dev_Archives_Pool": ("Pool and versions", "待传与版本"),
    "dev_Archives_Download": ("Download and restore", "下载并恢复"),
    "dev_Files_Save": ("Save test file", "保存测试文件"),
    "dev_Files_Read": ("Read test file", "读取测试文件"),
    "dev_Files_Delete": ("Delete test file", "删除测试文件"),
    "dev_Files_List": ("Save folder", "存档目录"),
    "dev_Invitations_Invite": ("Invite", "邀请"),
    "dev_Invitations_Query": ("Invite data", "邀请数据"),
    "dev_Invitations_Share": ("Share", "分享"),
    "dev_JSON_RoundTrip": ("Round-trip records", "记录往返"),
    "dev_Album_Save": ("Save to album", "保存到相册"),
    "dev_ListView_Open": ("10,000 rows", "10000行"),
    "dev_ListView_Cost": ("Frame cost, last {0} frames: mean {1} ms, max {2} ms", "帧耗时（最近{0}帧）：平均{1}毫秒，最大{2}毫秒"),
    "dev_Leaderboards_Store": ("Store score", "上传分数"),
    "dev_Leaderboards_StoreUser": ("Store with user", "带用户信息上传"),
    "dev_Leaderboards_Read": ("Read leaderboard", "读取排行榜"),
    "dev_Leaderboards_Provinces": ("Province list", "省份列表"),
    "dev_Leaderboards_Location": ("IP location", "IP定位"),
    "dev_ConfigTables_Load": ("Load sample table", "加载示例表"),
    "dev_Subscribe_Cancel": ("Cancel", "取消"),
    "dev_Subscribe_Send": ("Send", "发送"),
    "dev_Subscribe_HasVersion": ("Has version", "是否有版本"),
    "dev_Subscribe_Request": ("Request", "请求"),
    "dev_Subscribe_Version": ("Version", "版本"),
    "dev_Redeem_Code": ("Type a code", "输入兑换码"),
    "dev_Redeem_Redeem": ("Redeem typed code", "兑换输入的码"),
    "dev_Redeem_Again": ("Same code again", "再次兑换同一码"),
    "dev_Redeem_Unknown": ("NOSUCHCODE", "NOSUCHCODE"),
}

AGE_TEXTS = {
    "English": (
        "1. This game is suitable for players aged ##AGE## and over.\n"
        "2. Sinkhaven is a casual arcade game: steer a hole across the ground and swallow everything in reach. "
        "It contains no violence, no horror and no content unsuitable for minors.\n"
        "3. Players under 18 are subject to the playing-time limits for minors: play in moderation, "
        "rest your eyes, and keep a healthy daily routine.\n"
        "4. Players aged ##AGE## to 17 should play under the guidance of a parent or guardian."),
    "ChineseSimplified": (
        "1. 本游戏适合##AGE##岁以上的玩家进入。\n"
        "2. Sinkhaven是一款休闲街机游戏：操控一个洞在地面上移动，吞下所能触及的一切。游戏中没有暴力、恐怖等不适宜未成年人的内容。\n"
        "3. 未满18周岁的玩家将受到防沉迷系统的游戏时间限制，请适度游戏，注意用眼，合理安排作息。\n"
        "4. ##AGE##至17周岁的玩家请在家长或监护人的指导下进行游戏。"),
}


def tables():
    files = {}
    for table, texts in (("SDKLanguage", SDK_TEXTS), ("Language", GAME_TEXTS)):
        for index, name in enumerate(("English", "ChineseSimplified")):
            content = {key: pair_[index] for key, pair_ in texts.items()}
            files["%s/%s.json" % (table, name)] = json_text(content)
    for name, text in AGE_TEXTS.items():
        files["SDKLanguage/Age_%s.txt" % name] = (text + "\n").encode("utf-8")
    return files


# --- Pictures: the loading ring and the age badges.

def loading_ring(size=96):
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            x = (px + 0.5) / size - 0.5
            y = (py + 0.5) / size - 0.5
            r = (x * x + y * y) ** 0.5
            inside = 1.0 - min(1.0, max(0.0, (abs(r - 0.38) - 0.07) * size))
            angle = (math.atan2(y, x) / (2 * math.pi)) % 1.0
            alpha = inside * (0.25 + 0.75 * angle)
            row.extend([255, 255, 255, int(round(255 * alpha))])
        rows.append(row)
    return png_bytes(size, rows)


# Seven-segment digits: segments a (top), b (top right), c (bottom right), d (bottom), e (bottom left),
# f (top left), g (middle).
DIGITS = {"0": "abcdef", "1": "bc", "2": "abdeg", "3": "abcdg", "4": "bcfg", "5": "acdfg", "6": "acdefg",
          "7": "abc", "8": "abcdefg", "9": "abcdfg"}


def segment_boxes(digit, x0, y0, w, h, t):
    boxes = []
    mid = y0 + h / 2
    spans = {"a": (x0, y0, x0 + w, y0 + t), "d": (x0, y0 + h - t, x0 + w, y0 + h), "g": (x0, mid - t / 2, x0 + w, mid + t / 2),
             "f": (x0, y0, x0 + t, mid), "b": (x0 + w - t, y0, x0 + w, mid),
             "e": (x0, mid, x0 + t, y0 + h), "c": (x0 + w - t, mid, x0 + w, y0 + h)}
    for segment in DIGITS[digit]:
        boxes.append(spans[segment])
    return boxes


def age_badge(text, color, size=128):
    """A rounded badge in the age's colour with "<age>+" drawn in seven-segment strokes."""
    glyph_w, glyph_h, stroke, gap = 22, 44, 7, 6
    plus = 22
    total = len(text) * glyph_w + (len(text) - 1) * gap + gap + plus
    x = (size - total) / 2
    y = (size - glyph_h) / 2 + 8
    boxes = []
    for ch in text:
        boxes.extend(segment_boxes(ch, x, y, glyph_w, glyph_h, stroke))
        x += glyph_w + gap
    cy = y + glyph_h / 2
    boxes.append((x, cy - stroke / 2, x + plus, cy + stroke / 2))
    boxes.append((x + plus / 2 - stroke / 2, cy - plus / 2, x + plus / 2 + stroke / 2, cy + plus / 2))
    rows = []
    radius = 22
    for py in range(size):
        row = []
        for px in range(size):
            cx, cyy = px + 0.5, py + 0.5
            dx = max(radius - cx, 0, cx - (size - radius))
            dy = max(radius - cyy, 0, cyy - (size - radius))
            inside = (dx * dx + dy * dy) <= radius * radius
            border = inside and (cx < 6 or cx > size - 6 or cyy < 6 or cyy > size - 6 or
                                 (dx * dx + dy * dy) > (radius - 6) ** 2)
            if not inside:
                row.extend([0, 0, 0, 0])
            elif border or any(b[0] <= cx <= b[2] and b[1] <= cyy <= b[3] for b in boxes):
                row.extend([255, 255, 255, 255])
            else:
                row.extend(list(color) + [255])
        rows.append(row)
    return png_bytes(size, rows)


AGES = {"8": (46, 158, 68), "12": (37, 110, 196), "16": (224, 160, 20)}


def pictures():
    files = {"Textures/UI/LoadingRing.png": loading_ring()}
    for language_name in ("English", "ChineseSimplified"):
        for age_number, color in AGES.items():
            files["SDKTextures/Language/%s/age%s.png" % (language_name, age_number)] = age_badge(age_number, color)
    return files


def json_text(value):
    return (json.dumps(value, indent=2, ensure_ascii=False) + "\n").encode("utf-8")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="exit 1 when a file on disk differs")
    args = parser.parse_args()
    files = {path + ".json": json_text(made) for path, made in TEMPLATES.items()}
    files["Widgets/FMSheet.json"] = json_text(SHEET_JSON)
    files.update(tables())
    files.update(pictures())
    return write_or_check(files, args.check)


if __name__ == "__main__":
    sys.exit(main())
