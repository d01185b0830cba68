// Texts that both programs show word for word: the start text of the hint label, the hints of
// the refresh button and of the icons they share, and console lines of the same meaning.
#pragma once

namespace toolkit::texts {

inline constexpr const char* kTipStart =
    "В этой области будут отображаться подсказки. \n\n"
    "Для этого наведи курсор мыши на номер раздела, на некоторые иконки или кнопки...";

inline constexpr const char* kRefreshSampleHint =
    "Внесите все параметры в программу и обновите превью этой кнопкой. \n\nТакже превью автоматически обновится "
    "если после ввода некоторых параметров нажать кнопку \"Enter\" на клавиатуре.";

inline constexpr const char* kFolderHint = "Открыть папку с отпечататнными PDF.";

inline constexpr const char* kYoutubeHint =
    "Обучающие видео \nна официальном видеоканале программы, где вы сможете посмотреть, как работать с программой.";

inline constexpr const char* kAdobeHint =
    "Нажав на эту иконку, вы перейдёте на страничку Adobe для скачивания и установки программы просмотра PDF файлов "
    "- Acrobat Reader. Эта программа бесплатная. \n\nНа страничке программы, прежде чем скачать её, уберите "
    "галочки с антивируса и только потом скачивайте: так Reader скачается и установится потом без лишних программ "
    "в виде антивируса. \n\nДля тех кто не в курсе: формат PDF в 1992 году придуман компанией Adobe, "
    "соответственно программа Acrobat Reader - это официальный просмотровщик файлов формата PDF.";

inline constexpr const char* kSettingsMissingLine = "Файл настроек не найден. Создаю новый с установками по-умолчанию.";

}  // namespace toolkit::texts
