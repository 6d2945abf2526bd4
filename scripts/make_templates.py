#!/usr/bin/env python3
"""Builds the shipped contract templates (data/shipped/DB/*.docx) from the texts
below. Run from the project folder; the output is the same on every run."""

import zipfile
from xml.sax.saxutils import escape

W = 'http://schemas.openxmlformats.org/wordprocessingml/2006/main'
R = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'

CONTENT_TYPES = (
    '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
    '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
    '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
    '<Default Extension="xml" ContentType="application/xml"/>'
    '<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>'
    '<Override PartName="/word/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>'
    '<Override PartName="/word/header1.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml"/>'
    '</Types>')
ROOT_RELS = (
    '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
    '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
    '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/>'
    '</Relationships>')
DOC_RELS = (
    '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
    '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
    '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>'
    '<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/header" Target="header1.xml"/>'
    '</Relationships>')
STYLES = (
    '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
    f'<w:styles xmlns:w="{W}"><w:docDefaults><w:rPrDefault><w:rPr>'
    '<w:rFonts w:ascii="SimSun" w:hAnsi="SimSun" w:eastAsia="SimSun"/>'
    '<w:sz w:val="24"/><w:lang w:val="en-US" w:eastAsia="zh-CN"/></w:rPr></w:rPrDefault>'
    '<w:pPrDefault><w:pPr><w:spacing w:after="60" w:line="360" w:lineRule="auto"/></w:pPr>'
    '</w:pPrDefault></w:docDefaults></w:styles>')


def paragraph(text):
    """'# ' makes a centred bold title, '## ' a bold heading, the rest body text."""
    ppr, rpr = '', ''
    if text.startswith('# '):
        text, ppr, rpr = text[2:], '<w:jc w:val="center"/>', '<w:b/><w:sz w:val="36"/>'
    elif text.startswith('## '):
        text, rpr = text[3:], '<w:b/>'
    else:
        ppr = '<w:ind w:firstLine="480"/>' if text else ''
    return (f'<w:p><w:pPr>{ppr}</w:pPr><w:r><w:rPr>{rpr}</w:rPr>'
            f'<w:t xml:space="preserve">{escape(text)}</w:t></w:r></w:p>')


def document(paragraphs):
    body = ''.join(paragraph(p) for p in paragraphs)
    return ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
            f'<w:document xmlns:w="{W}" xmlns:r="{R}"><w:body>{body}'
            '<w:sectPr><w:headerReference w:type="default" r:id="rId2"/>'
            '<w:pgSz w:w="11906" w:h="16838"/>'
            '<w:pgMar w:top="1440" w:right="1440" w:bottom="1440" w:left="1440" w:header="720" w:footer="720" w:gutter="0"/>'
            '</w:sectPr></w:body></w:document>')


def header(text):
    return ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>'
            f'<w:hdr xmlns:w="{W}"><w:p><w:pPr><w:jc w:val="right"/></w:pPr><w:r><w:rPr><w:sz w:val="18"/></w:rPr>'
            f'<w:t xml:space="preserve">{escape(text)}</w:t></w:r></w:p></w:hdr>')


def write(path, paragraphs, header_text=''):
    parts = [('[Content_Types].xml', CONTENT_TYPES), ('_rels/.rels', ROOT_RELS),
             ('word/_rels/document.xml.rels', DOC_RELS), ('word/styles.xml', STYLES),
             ('word/header1.xml', header(header_text)), ('word/document.xml', document(paragraphs))]
    with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:
        for name, data in parts:
            info = zipfile.ZipInfo(name, date_time=(2024, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, data.encode('utf-8'))


LOAN_CONTRACT = [
    '# 借款合同',
    '合同编号：[<贷款单号>]',
    '## 出借人（甲方）',
    '名称：[<单位名称>]    证件号码：[<单位证件号>]',
    '法定代表人：[<法人代表>]    联系电话：[<单位联系电话>]',
    '住所：[<单位联系地址>]',
    '## 借款人（乙方）',
    '姓名：[<借款方姓名>]    身份证号：[<借款方身份证号>]',
    '营业执照号（借款人为单位时）：[<借款方营业执照号>]    工作单位：[<借款方工作单位>]',
    '全体借款人：[<借款方姓名组合>]',
    '[<借款方姓名_证件组合>]',
    '[<借款方信息组合>]',
    '## 保证人（丙方）',
    '全体保证人：[<保证人姓名组合>]',
    '[<保证人姓名_证件组合>]',
    '[<保证人信息组合>]',
    '## 全体借款人及保证人',
    '[<多户联保姓名组合>]',
    '[<多户联保姓名_证件组合>]',
    '[<多户联保信息组合>]',
    '## 资金出借人',
    '本合同项下资金由下列出借人提供，甲方仅作为居间方收取居间服务费：',
    '首位出借人：[<第三方出借人姓名>]，证件号码：[<第三方出借人证件号码>]，联系电话：[<第三方出借人联系电话>]，'
    '地址：[<第三方出借人地址>]，工作单位：[<第三方出借人工作单位>]。',
    '[<出借人证件资金组合>]',
    '[<出借人信息组合>]',
    '甲、乙、丙各方经平等协商，订立本合同，共同遵守。',
    '## 第一条 借款金额与用途',
    '借款金额为人民币[<借款金额>]元（大写：[<借款金额大写>]），借款用途为：[<借款用途>]。'
    '乙方不得将借款挪作他用。',
    '## 第二条 借款期限',
    '借款自[<放款日期>]起，至[<归还截止日期>]止。',
    '## 第三条 利率',
    '借款利率按[<利率类别>]计，为[<利率>]%；逾期未还部分按[<逾期利率>]%计收利息，'
    '即在约定利率之上加收[<逾期加收利率>]%。',
    '## 第四条 还款约定',
    '乙方按下列约定归还借款本息：',
    '[<还贷约定>]',
    '## 第五条 抵押',
    '乙方以下列资产提供抵押担保：[<抵押资产>]。',
    '## 第六条 居间服务费',
    '居间服务费率为[<中介费率>]%，服务费为人民币[<中介费>]元（大写：[<中介费大写>]），于放款时一次付清。',
    '## 第七条 保证责任',
    '丙方对乙方在本合同项下的全部债务承担连带保证责任，保证期间为借款到期之日起两年。',
    '## 第八条 其他',
    '本合同一式三份，各方各执一份，自各方签字（盖章）之日起生效。未尽事宜，由各方协商解决；'
    '协商不成的，向甲方所在地人民法院起诉。',
    '',
    '甲方（盖章）：[<单位名称>]',
    '乙方（签字）：',
    '丙方（签字）：',
    '签订日期：[<当前日期>]',
]

IOU = [
    '# 借条',
    '今借到[<单位名称>]人民币[<借款金额大写>]（￥[<借款金额>]元），用于[<借款用途>]，'
    '借款期限自[<放款日期>]至[<归还截止日期>]，利率按[<利率类别>][<利率>]%计算。',
    '还款约定如下：',
    '[<还贷约定>]',
    '逾期未还的，按[<逾期利率>]%计收逾期利息。',
    '',
    '借款人：[<借款方姓名组合>]',
    '[<借款方姓名_证件组合>]',
    '日期：[<当前日期>]',
]

GUARANTEE = [
    '# 保证合同',
    '主合同编号：[<贷款单号>]',
    '债权人：[<单位名称>]    法定代表人：[<法人代表>]',
    '保证人：[<保证人姓名组合>]',
    '[<保证人信息组合>]',
    '鉴于债权人与借款人[<借款方姓名组合>]签订了编号为[<贷款单号>]的借款合同，借款金额为人民币'
    '[<借款金额>]元（大写：[<借款金额大写>]），借款期限自[<放款日期>]至[<归还截止日期>]。'
    '为保证主合同的履行，保证人愿意提供连带责任保证，订立本合同。',
    '## 第一条 保证范围',
    '主合同项下的借款本金、利息、逾期利息及实现债权的费用。',
    '## 第二条 保证期间',
    '主合同约定的借款到期之日起两年。',
    '## 第三条 其他',
    '本合同自各方签字之日起生效。',
    '',
    '债权人（盖章）：[<单位名称>]',
    '保证人（签字）：',
    '[<保证人姓名_证件组合>]',
    '日期：[<当前日期>]',
]

if __name__ == '__main__':
    write('data/shipped/DB/Empty.docx', [''])
    write('data/shipped/DB/1.docx', LOAN_CONTRACT, '[<单位名称>]  合同编号：[<贷款单号>]')
    write('data/shipped/DB/2.docx', IOU)
    write('data/shipped/DB/3.docx', GUARANTEE, '主合同编号：[<贷款单号>]')
